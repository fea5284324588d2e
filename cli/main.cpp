#include "Cli.h"
#include "CoreDumps.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    // Before any key is read: a core file would hold the key and the message.
    if (!CoreDumps::Forbid())
        std::fputs("quillmere-cli: warning: core dumps could not be turned off\n", stderr);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return Cli::Run(arguments);
}
