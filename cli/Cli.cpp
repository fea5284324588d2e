/*
 * Turns one invocation into an exit status. The parsed options pass through input, key and output
 * setup to one streaming call, and each exception thrown on the way that derives from
 * std::exception ends in a message on standard error. Input owns the source descriptor for the
 * whole run. The output file takes effect only at Commit, which a failing stream never reaches.
 */
#include "Cli.h"

#include "CommandLine.h"
#include "Failures.h"
#include "FileDescriptorIo.h"
#include "HexStreams.h"
#include "KeySource.h"
#include "OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

namespace Cli {
namespace {

// The input named on the command line, or standard input; closed at the end of the run.
class Input {
public:
    explicit Input(const std::optional<std::string>& path) {
        // Typed at a terminal, the input has no end until the user gives one.
        if (!path && isatty(STDIN_FILENO))
            std::fputs("quillmere-cli: reading from the terminal, end with Ctrl-D\n", stderr);
        if (!path) return;
        descriptor_ = open(path->c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor_ < 0) {
            throw RunError("cannot open '" + *path + "': " + std::strerror(errno));
        }
    }
    ~Input() {
        // Standard input is left open. It is also the initial value, so a run without a path
        // closes nothing.
        if (descriptor_ != STDIN_FILENO) close(descriptor_);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    int Descriptor() const { return descriptor_; }

private:
    int descriptor_ = STDIN_FILENO;
};

}  // namespace

int Run(std::span<const std::string_view> arguments) {
    try {
        const Options options = ParseArguments(arguments);
        if (options.command == Command::Help) {
            WriteAll(STDOUT_FILENO, UsageText());
            return ExitSuccess;
        }
        if (options.command == Command::Version) {
            WriteAll(STDOUT_FILENO, VersionText());
            return ExitSuccess;
        }
        // Opened before the key is obtained, so a wrong INPUT name fails before anyone is asked to
        // type a key.
        const Input input(options.inputFile);
        const DesKey key = ObtainKey(options);
        const Encoding encoding = options.raw ? Encoding::CodePage : Encoding::Text;
        std::optional<OutputFile> outputFile;
        if (options.outputFile && !LeadsToStandardOutput(*options.outputFile)) {
            outputFile.emplace(*options.outputFile);
        }
        const int output = outputFile ? outputFile->Descriptor() : STDOUT_FILENO;
        if (options.command == Command::Encrypt) {
            EncryptStream(input.Descriptor(), output, key, encoding, DefaultChunkSize);
        } else {
            DecryptStream(input.Descriptor(), output, key, encoding, DefaultDecryptChunkSize);
        }
        // Reached only when the stream returned normally; an exception destroys outputFile
        // uncommitted instead.
        if (outputFile) outputFile->Commit();
        return ExitSuccess;
    } catch (const UsageError& error) {
        // Caught ahead of the general handler, so that a usage mistake gets the help hint and
        // ExitUsage rather than ExitFailure.
        std::fprintf(stderr, "quillmere-cli: %s\nTry 'quillmere-cli --help'.\n", error.what());
        return ExitUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillmere-cli: %s\n", error.what());
        return ExitFailure;
    }
}

}  // namespace Cli
