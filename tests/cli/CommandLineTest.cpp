// Reading the arguments: options, the command and INPUT in any order, and refusals that never
// repeat what could be a key.

#include "CommandLine.h"
#include "Failures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Cli::Command;

// A table drives the parser: one loop feeds each row's arguments to ParseArguments and compares
// the five fields of the result. The rows pin down precedence as well as spelling. A help option
// beats even an unknown option beside it, an option that needs a value takes the next word
// whatever it looks like, so "-o -h encrypt" names a file "-h", and after "--" a word such as "-o"
// is INPUT.
TEST(CommandLine, ReadsCommandsOptionsAndInputInAnyOrder) {
    const struct {
        const char* name;
        // The views point into string literals, which live as long as the program, so nothing here
        // has to keep the argument text alive.
        std::vector<std::string_view> arguments;
        Command command;
        bool raw;
        // In the three file columns a null pointer means the option must come back empty, not as
        // an empty name.
        const char* keyFile;
        // A "-" given as output is expected back as it stands, unlike one given as input.
        const char* outputFile;
        // "-" must come back as no name at all, the same result as leaving INPUT out.
        const char* inputFile;
    } cases[] = {
        {"encrypt", {"encrypt"}, Command::Encrypt, false, nullptr, nullptr, nullptr},
        {"decrypt raw", {"--raw", "decrypt"}, Command::Decrypt, true, nullptr, nullptr, nullptr},
        {"options after the command",
         {"encrypt", "--key-file", "k.txt", "--raw"},
         Command::Encrypt,
         true,
         "k.txt",
         nullptr,
         nullptr},
        {"key file with =",
         {"--key-file=dir/k", "decrypt"},
         Command::Decrypt,
         false,
         "dir/k",
         nullptr,
         nullptr},
        {"input after the command",
         {"decrypt", "in.hex"},
         Command::Decrypt,
         false,
         nullptr,
         nullptr,
         "in.hex"},
        {"- is standard input",
         {"encrypt", "-"},
         Command::Encrypt,
         false,
         nullptr,
         nullptr,
         nullptr},
        {"-o and a name",
         {"-o", "out.hex", "encrypt", "in.txt"},
         Command::Encrypt,
         false,
         nullptr,
         "out.hex",
         "in.txt"},
        {"-o joined to its name",
         {"encrypt", "-oout.hex"},
         Command::Encrypt,
         false,
         nullptr,
         "out.hex",
         nullptr},
        {"--output=", {"--output=o", "decrypt"}, Command::Decrypt, false, nullptr, "o", nullptr},
        {"-- ends the options",
         {"decrypt", "--", "-o"},
         Command::Decrypt,
         false,
         nullptr,
         nullptr,
         "-o"},
        {"-- before the command",
         {"--raw", "--", "encrypt", "--raw"},
         Command::Encrypt,
         true,
         nullptr,
         nullptr,
         "--raw"},
        {"help wins over anything",
         {"--bogus", "encrypt", "-h"},
         Command::Help,
         false,
         nullptr,
         nullptr,
         nullptr},
        {"long help", {"--help"}, Command::Help, false, nullptr, nullptr, nullptr},
        {"a value that looks like help",
         {"-o", "-h", "encrypt"},
         Command::Encrypt,
         false,
         nullptr,
         "-h",
         nullptr},
        {"values that look like options",
         {"--key-file", "--help", "--output", "--raw", "decrypt"},
         Command::Decrypt,
         false,
         "--help",
         "--raw",
         nullptr},
        {"a value that looks like the end of the options",
         {"-o", "--", "encrypt", "-"},
         Command::Encrypt,
         false,
         nullptr,
         "--",
         nullptr},
        {"standard output by name",
         {"-o", "-", "encrypt"},
         Command::Encrypt,
         false,
         nullptr,
         "-",
         nullptr},
        {"version", {"--version"}, Command::Version, false, nullptr, nullptr, nullptr},
        {"version with a command",
         {"encrypt", "--version"},
         Command::Version,
         false,
         nullptr,
         nullptr,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No row here may throw. An exception would leave the loop, and the rows after it would go
        // unchecked.
        const Cli::Options options = Cli::ParseArguments(c.arguments);
        EXPECT_EQ(options.command, c.command);
        EXPECT_EQ(options.raw, c.raw);
        // Absence becomes the text "(none)" on both sides, so an option that is lost and one that
        // appears unasked both fail, and the failure shows which it was. No row may use "(none)"
        // as a real file name.
        EXPECT_EQ(options.keyFile.value_or("(none)"), c.keyFile ? c.keyFile : "(none)");
        EXPECT_EQ(options.outputFile.value_or("(none)"), c.outputFile ? c.outputFile : "(none)");
        EXPECT_EQ(options.inputFile.value_or("(none)"), c.inputFile ? c.inputFile : "(none)");
    }
}

// The rows put "s3cret" wherever a user might type a key by mistake. An unknown option may be
// named, but without its value: "--secret=s3cret" is reported as '--secret', and "-xs3cret" as
// '-x', its first letter alone.
TEST(CommandLine, RejectsWhatDoesNotFitWithoutEchoingKeys) {
    // Shared by the rows for --key, --password and -k, the last with its value apart and joined.
    // An abbreviation such as --key-f gets the plain refusal of an unknown option instead.
    const std::string keyRefusal =
        "the key is never taken from the command line; use --key-file FILE or QUILLMERE_KEY";
    const struct {
        const char* name;
        std::vector<std::string_view> arguments;
        // The whole text of the error, not a part of it, so a change of wording in the parser
        // needs the same change here.
        std::string message;
    } cases[] = {
        {"nothing", {}, "no command; expected encrypt or decrypt"},
        {"only an option", {"--raw"}, "no command; expected encrypt or decrypt"},
        {"unknown command", {"s3cret"}, "unknown command; expected encrypt or decrypt"},
        {"a third word, perhaps a key",
         {"encrypt", "in", "s3cret"},
         "one INPUT at most; the key is never taken from the command line"},
        {"unknown option", {"--rwa", "encrypt"}, "unknown option '--rwa'"},
        {"unknown option with a value",
         {"--secret=s3cret", "encrypt"},
         "unknown option '--secret'"},
        {"unknown short option with a value joined",
         {"-xs3cret", "encrypt"},
         "unknown option '-x'"},
        {"an abbreviation is no option", {"--key-f=k", "encrypt"}, "unknown option '--key-f'"},
        {"a key option", {"--key=s3cret", "encrypt"}, keyRefusal},
        {"a password option", {"--password", "s3cret", "encrypt"}, keyRefusal},
        {"a short key option", {"-k", "s3cret", "encrypt"}, keyRefusal},
        {"a short key option with the key joined", {"-ks3cret", "encrypt"}, keyRefusal},
        {"key file without a name", {"encrypt", "--key-file"}, "--key-file needs a file name"},
        {"key file with an empty name", {"encrypt", "--key-file="}, "--key-file needs a file name"},
        {"-o without a name", {"encrypt", "-o"}, "--output needs a file name"},
        {"two key files", {"--key-file", "a", "--key-file=b", "encrypt"}, "--key-file given twice"},
        {"two outputs", {"-o", "a", "--output", "b", "encrypt"}, "--output given twice"},
        {"options after --", {"--", "-h"}, "unknown command; expected encrypt or decrypt"},
        {"help with a value", {"--help=x", "encrypt"}, "option '--help' takes no value"},
        {"raw with a value", {"--raw=s3cret", "encrypt"}, "option '--raw' takes no value"},
        {"version with a value", {"encrypt", "--version=2"}, "option '--version' takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The result is dropped because a return is itself the failure. The handler takes
            // UsageError alone, so an exception of another type ends the test.
            Cli::ParseArguments(c.arguments);
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const Cli::UsageError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
            // Not implied by the comparison above: if someone copied a leaking message into the
            // table, that check would pass and this one would still fail.
            EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos);
        }
    }
}
