#pragma once
// What quillmere-cli is asked to do, read from its arguments.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Cli {

enum class Command { Encrypt, Decrypt, Help, Version };

struct Options {
    Command command = Command::Help;  // what -h and --help ask for
    // Message and key are bytes as they are, not UTF-8 text passed through the code page.
    bool raw = false;
    std::optional<std::string> keyFile;
    // Where the result goes; standard output when not given or "-".
    std::optional<std::string> outputFile;
    // Where the input comes from; standard input when not given or "-".
    std::optional<std::string> inputFile;
};

// Reads the arguments after the program name: options, the command and an optional INPUT, in
// any order; "--" ends the options. -h or --help anywhere before "--" asks for the help text,
// --version for the version. Option names must be spelled out whole. As with getopt_long, an
// option that takes a value takes the next argument whatever it begins with (-o -h names the
// file "-h"), and an option that takes none refuses a value joined with '='. Throws UsageError for
// anything else that does not fit; its message names an unknown option without any value joined
// to it, and repeats no argument that could be a key.
Options ParseArguments(std::span<const std::string_view> arguments);

// The text --help prints.
std::string_view UsageText();

// The line --version prints.
std::string_view VersionText();

}  // namespace Cli
