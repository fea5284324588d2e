#include "Cli.h"

#include "CommandLine.h"
#include "Failures.h"
#include "FileDescriptorIo.h"
#include "HexStreams.h"
#include "KeySource.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

namespace Cli {

int Run(std::span<const std::string_view> arguments) {
    try {
        const Options options = ParseArguments(arguments);
        if (options.command == Command::Help) {
            WriteAll(STDOUT_FILENO, UsageText());
            return ExitSuccess;
        }
        const std::string key = ObtainKey(options);
        if (options.command == Command::Encrypt) {
            EncryptStream(STDIN_FILENO, STDOUT_FILENO, key, !options.raw, DefaultChunkSize);
        } else {
            DecryptStream(STDIN_FILENO, STDOUT_FILENO, key, !options.raw, DefaultChunkSize);
        }
        return ExitSuccess;
    } catch (const UsageError& error) {
        std::fprintf(stderr, "quillmere-cli: %s\nTry 'quillmere-cli --help'.\n", error.what());
        return ExitUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillmere-cli: %s\n", error.what());
        return ExitFailure;
    }
}

}  // namespace Cli
