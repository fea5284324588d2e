// Reading the arguments, and trimming the key as the window trims its key field.

#include "CommandLine.h"
#include "Failures.h"
#include "KeySource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Cli::Command;

TEST(CommandLine, ReadsCommandsAndOptionsInAnyOrder) {
    const struct {
        const char* name;
        std::vector<std::string_view> arguments;
        Command command;
        bool raw;
        const char* keyFile;
    } cases[] = {
        {"encrypt", {"encrypt"}, Command::Encrypt, false, nullptr},
        {"decrypt raw", {"--raw", "decrypt"}, Command::Decrypt, true, nullptr},
        {"options after the command", {"encrypt", "--key-file", "k.txt", "--raw"}, Command::Encrypt, true, "k.txt"},
        {"key file with =", {"--key-file=dir/k", "decrypt"}, Command::Decrypt, false, "dir/k"},
        {"help wins over anything", {"--bogus", "encrypt", "-h"}, Command::Help, false, nullptr},
        {"long help", {"--help"}, Command::Help, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Cli::Options options = Cli::ParseArguments(c.arguments);
        EXPECT_EQ(options.command, c.command);
        EXPECT_EQ(options.raw, c.raw);
        EXPECT_EQ(options.keyFile.value_or("(none)"), c.keyFile ? c.keyFile : "(none)");
    }
}

TEST(CommandLine, RejectsWhatDoesNotFitWithoutEchoingKeys) {
    const struct {
        const char* name;
        std::vector<std::string_view> arguments;
        const char* message;
    } cases[] = {
        {"nothing", {}, "no command; expected encrypt or decrypt"},
        {"only an option", {"--raw"}, "no command; expected encrypt or decrypt"},
        {"unknown command", {"s3cret"}, "unknown command; expected encrypt or decrypt"},
        {"a second word, perhaps a key", {"encrypt", "s3cret"}, "one command only; the key is never taken from the command line"},
        {"unknown option", {"--rwa", "encrypt"}, "unknown option '--rwa'"},
        {"unknown option with a value", {"--secret=s3cret", "encrypt"}, "unknown option '--secret'"},
        {"a key option", {"--key=s3cret", "encrypt"}, "the key is never taken from the command line; use --key-file FILE or QUILLMERE_KEY"},
        {"a short key option", {"-k", "s3cret", "encrypt"}, "the key is never taken from the command line; use --key-file FILE or QUILLMERE_KEY"},
        {"key file without a name", {"encrypt", "--key-file"}, "--key-file needs a file name"},
        {"two key files", {"--key-file", "a", "--key-file=b", "encrypt"}, "--key-file given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Cli::ParseArguments(c.arguments);
            ADD_FAILURE() << "accepted";
        } catch (const Cli::UsageError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(KeySource, TrimsBytesOf32OrLessAtBothEnds) {
    const struct {
        const char* name;
        std::string key;
        std::string trimmed;
    } cases[] = {
        {"nothing to trim", "580", "580"},
        {"line break of a key file", "580\n", "580"},
        {"CR LF and spaces", "  580 \r\n", "580"},
        {"inner blanks stay", "\t5 8\x01" "0\x1F", "5 8\x01" "0"},
        {"control bytes go too", "\x01\x02key\x7F\x03", "key\x7F"},
        {"only blanks", " \t\r\n", ""},
        {"bytes of 128 and more stay", "\xA1\xA1" "580\xA1\xA1", "\xA1\xA1" "580\xA1\xA1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cli::TrimKey(c.key), c.trimmed);
    }
}
