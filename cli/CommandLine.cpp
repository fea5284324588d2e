#include "CommandLine.h"

#include "Failures.h"

namespace Cli {

std::string_view UsageText() {
    return R"(Usage: quillmere-cli [--raw] [--key-file FILE] encrypt
       quillmere-cli [--raw] [--key-file FILE] decrypt
       quillmere-cli --help

Enciphers a message as the Quillmere window does: DES in ECB mode under an 8-byte key
folded from the key text, written as upper-case hex.

Commands:
  encrypt   Read the message from standard input; write its hex cipher text and one
            line break to standard output.
  decrypt   Read hex cipher text from standard input and write the message to standard
            output, up to its first zero byte. Digits may be upper or lower case and their
            count odd; space, tab, CR, LF, VT and FF are ignored wherever they stand. Any
            other byte is an error that names its offset (the first input byte is 0); what
            was written before it is then incomplete.

Options:
  --key-file FILE  Read the key from FILE (its whole content).
  --raw            Take and give bytes as they are, the key's included: no conversion.
  -h, --help       Show this text and exit.

The key never comes from the command line. It is read from --key-file FILE, else from
the environment variable QUILLMERE_KEY, else from a prompt on the terminal (/dev/tty),
without echo. Bytes of value 32 or less are dropped from both ends of it, as the window
trims its key field; an empty key is allowed and gives the all-zero DES key.

Without --raw, message and key are UTF-8 text (a byte-order mark at the start of the
message or key file is dropped) and are converted to code page 936 (GBK) as Windows
writes it, line breaks as CR LF: a character that code page lacks becomes the look-alike
Windows writes for it where Windows has one (the yen sign as the full-width yen sign,
superscript two as 2), and takes its GB18030 code otherwise. So this tool and the window,
on Linux or on Windows, give the same hex for the same message and key. decrypt converts
back to UTF-8 with LF line breaks; bytes that form no character become U+FFFD.

Exit status: 0 on success; 1 when the run fails (a byte that is no hex digit, an
unreadable key file, a read or write error); 2 on a usage error (an unknown argument,
a missing command, no key source).
)";
}

Options ParseArguments(std::span<const std::string_view> arguments) {
    Options options;
    for (const std::string_view argument : arguments) {
        if (argument == "-h" || argument == "--help") return options;
    }
    // Arguments are not echoed whole in errors: a mistyped one may hold a key.
    std::optional<Command> command;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--raw") {
            options.raw = true;
        } else if (argument == "--key-file" || argument.starts_with("--key-file=")) {
            if (options.keyFile) throw UsageError("--key-file given twice");
            if (argument == "--key-file") {
                if (++i == arguments.size()) throw UsageError("--key-file needs a file name");
                options.keyFile = std::string(arguments[i]);
            } else {
                options.keyFile = std::string(argument.substr(std::string_view("--key-file=").size()));
            }
        } else if (const std::string_view name = argument.substr(0, argument.find('='));
                   name == "--key" || name == "-k" || name == "--password") {
            throw UsageError("the key is never taken from the command line; use --key-file FILE or QUILLMERE_KEY");
        } else if (argument.starts_with("-")) {
            throw UsageError("unknown option '" + std::string(name) + "'");
        } else if (command) {
            throw UsageError("one command only; the key is never taken from the command line");
        } else if (argument == "encrypt") {
            command = Command::Encrypt;
        } else if (argument == "decrypt") {
            command = Command::Decrypt;
        } else {
            throw UsageError("unknown command; expected encrypt or decrypt");
        }
    }
    if (!command) throw UsageError("no command; expected encrypt or decrypt");
    options.command = *command;
    return options;
}

}  // namespace Cli
