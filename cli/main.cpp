#include "Cli.h"
#include "CoreDumps.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    // Before any key is read: a core file would hold the key and the message.
    CoreDumps::Forbid();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return Cli::Run(arguments);
}
