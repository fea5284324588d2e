#pragma once
// What quillmere-cli is asked to do, read from its arguments.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Cli {

enum class Command { Encrypt, Decrypt, Help };

struct Options {
    Command command = Command::Help;  // what -h and --help ask for
    // Message and key are bytes as they are, not UTF-8 text passed through the code page.
    bool raw = false;
    std::optional<std::string> keyFile;
};

// Reads the arguments after the program name. Options may stand before or after the command;
// -h or --help anywhere asks for the help text. Throws UsageError for anything else that does
// not fit, a key given on the command line included.
Options ParseArguments(std::span<const std::string_view> arguments);

// The text --help prints.
std::string_view UsageText();

}  // namespace Cli
