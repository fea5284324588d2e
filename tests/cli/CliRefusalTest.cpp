// The built quillmere-cli refuses what it cannot carry or cannot trust: each row is a run with
// the exit status and the message it must give, and the --output file it must leave as it was.

#include "CliTestSupport.h"
#include "CodePage.h"
#include "HexStreams.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// HexOf encrypts under this key and most rows pass it to the tool, so a decrypt row fails for the
// reason it names and not for a key that differs.
const std::string Key = "580";
// The common start of the decrypt refusals. Rows that expect a particular cause append the text in
// parentheses; the plain wrong-key row leaves the cause open.
const std::string WrongKey = "wrong key or damaged cipher text";
// Taken from the tool's own constant, so that the rows about a later chunk still reach past the
// first one if the default size changes.
constexpr std::size_t Chunk = Cli::DefaultChunkSize;

// Makes the cipher text through the OpenSSL test helper instead of the tool, so a decrypt row does
// not depend on the tool's own encrypt. The view carries its length, so a std::string with a zero
// byte inside goes in whole.
std::string HexOf(std::string_view plainBytes) {
    return TestSupport::OpenSslEncryptTextToHex(plainBytes, Key) + "\n";
}

}  // namespace

TEST(CliRefusal, ExitStatusMessageAndTheOutputFileLeftAsItWas) {
    ScratchDirectory directory;
    const std::string emptyKeyFile = directory.Write("empty-key", "");
    const std::string blankKeyFile = directory.Write("blank-key", " \r\n");
    // The byte E9 stands at offset 4: two blanks, then c at 2 and l at 3. Counted after trimming
    // it would be 2, so the row that expects byte 4 tells the two ways of counting apart.
    const std::string latinKeyFile = directory.Write("latin-key", "  cl\xE9\n");
    // Private, as a key file should be: a file others may read adds a warning line.
    for (const std::string& keyFile : {emptyKeyFile, blankKeyFile, latinKeyFile}) {
        // The added warning line would break the check below that a run with exit status 1 writes
        // exactly one line.
        ASSERT_EQ(chmod(keyFile.c_str(), 0600), 0);
    }
    // One hundred bytes more than a chunk, so a fault appended to it is met only after a whole
    // chunk of good input. Its offset is then goodText.size(), counted over the whole message and
    // not within the chunk.
    const std::string goodText(Chunk + 100, 'a');
    // Good text for more than a chunk, then a block that deciphers to a control byte.
    const std::string lateGarbage = HexOf(goodText + "\x01tail");
    // Offsets in the messages count bytes from 0, not characters or digits. In the next line row
    // the three bytes of the first character fill 0 to 2, so U+0085 is reported at 3. In the hex
    // digit row four groups with their blanks fill 0 to 19, the digit 0 is at 20 and G at 21.
    const struct {
        const char* name;
        // What follows the -o option and its path, which the loop puts in front of every row.
        std::vector<std::string> arguments;
        // Rows with a zero byte need the s suffix on their literal: built from a plain literal,
        // the string would end before the first zero and the row would test nothing.
        std::string input;
        // The whole environment of the run. An empty list leaves the tool without a key variable,
        // as the last row needs.
        std::vector<std::string> environment;
        // 2 for a command line that cannot be used, which includes having no key source; 1 for a
        // key, an input or a file that is refused.
        int exitStatus;
        std::string message;  // the start of what follows "quillmere-cli: "
    } cases[] = {
        {"zero byte in text",
         {"encrypt"},
         "ab\0cd"s,
         {KeyVariable(Key)},
         1,
         "byte 2 of the message is a zero byte: the format carries text, not binary files"},
        {"zero byte with --raw",
         {"--raw", "encrypt"},
         "\0"s,
         {KeyVariable(Key)},
         1,
         "byte 0 of the message is a zero byte"},
        {"zero byte after the first chunk",
         {"--raw", "encrypt"},
         goodText + "\0"s,
         {KeyVariable(Key)},
         1,
         "byte " + std::to_string(goodText.size()) + " of the message is a zero byte"},
        {"Latin-1 message",
         {"encrypt"},
         "caf\xE9",
         {KeyVariable(Key)},
         1,
         "byte 3 of the message is not UTF-8; use --raw for a message already in code page 936"},
        {"GBK message",
         {"encrypt"},
         "ok \xD6\xD0\xCE\xC4",
         {KeyVariable(Key)},
         1,
         "byte 3 of the message is not UTF-8"},
        // What decrypt would take for a wrong key is refused at encrypt, naming the character.
        {"escape",
         {"encrypt"},
         "ok\x1B[31mred",
         {KeyVariable(Key)},
         1,
         "byte 2 of the message is the control character U+001B"},
        {"bell",
         {"encrypt"},
         "\a",
         {KeyVariable(Key)},
         1,
         "byte 0 of the message is the control character U+0007"},
        {"delete",
         {"encrypt"},
         "ab\x7F",
         {KeyVariable(Key)},
         1,
         "byte 2 of the message is the control character U+007F"},
        {"next line (C1)",
         {"encrypt"},
         "\xE4\xBD\xA0\xC2\x85",
         {KeyVariable(Key)},
         1,
         "byte 3 of the message is the control character U+0085"},
        {"control sequence introducer (C1)",
         {"encrypt"},
         "a\xC2\x9B",
         {KeyVariable(Key)},
         1,
         "byte 1 of the message is the control character U+009B"},
        {"control character after the first chunk",
         {"encrypt"},
         goodText + "\x1B",
         {KeyVariable(Key)},
         1,
         "byte " + std::to_string(goodText.size()) + " of the message is the control character"},
        {"the first fault is named",
         {"encrypt"},
         "a\x1B\xFF\0"s,
         {KeyVariable(Key)},
         1,
         "byte 1 of the message is the control character U+001B"},
        {"Latin-1 key",
         {"encrypt"},
         "hi",
         {KeyVariable("cl\xE9")},
         1,
         "byte 2 of the key from QUILLMERE_KEY is not UTF-8; use --raw for a key already in code "
         "page 936"},
        {"Latin-1 key file, offset before trimming",
         {"--key-file", latinKeyFile, "decrypt"},
         HexOf("hi"),
         {},
         1,
         "byte 4 of the key from key file"},
        {"empty key variable",
         {"encrypt"},
         "hi",
         {KeyVariable("")},
         1,
         "the key from QUILLMERE_KEY is empty once blanks are trimmed"},
        {"blank key variable, --raw",
         {"--raw", "decrypt"},
         HexOf("hi"),
         {KeyVariable(" \t")},
         1,
         "the key from QUILLMERE_KEY is empty"},
        {"empty key file",
         {"--key-file", emptyKeyFile, "encrypt"},
         "hi",
         {KeyVariable(Key)},
         1,
         "the key from key file '" + emptyKeyFile + "' is empty"},
        {"key file of blanks",
         {"--key-file", blankKeyFile, "encrypt"},
         "hi",
         {},
         1,
         "the key from key file"},
        {"wrong key", {"decrypt"}, HexOf("hello"), {KeyVariable("other")}, 1, WrongKey},
        {"the last digit lost",
         {"decrypt"},
         HexOf("hello, world").substr(0, 31),
         {KeyVariable(Key)},
         1,
         WrongKey + " (its digit count is no multiple of 16)"},
        {"bytes after the end of the text",
         {"--raw", "decrypt"},
         HexOf("ab\0cd"s),
         {KeyVariable(Key)},
         1,
         WrongKey + " (bytes follow the end of the text)"},
        {"control byte after the first chunk",
         {"decrypt"},
         lateGarbage,
         {KeyVariable(Key)},
         1,
         WrongKey + " (the deciphered text holds control characters)"},
        {"no cipher text",
         {"decrypt"},
         "\n",
         {KeyVariable(Key)},
         1,
         "the input holds no cipher text"},
        {"a byte that is no hex digit",
         {"decrypt"},
         "0123 4567 89AB CDEF 0G",
         {KeyVariable(Key)},
         1,
         "byte 21 of the input (0x47 'G') is neither a hex digit nor white space"},
        {"missing input file",
         {"encrypt", "/nonexistent/message"},
         "",
         {KeyVariable(Key)},
         1,
         "cannot open '/nonexistent/message'"},
        {"unknown option",
         {"--fast", "encrypt"},
         "hi",
         {KeyVariable(Key)},
         2,
         "unknown option '--fast'"},
        {"a key on the command line",
         {"-k580", "encrypt"},
         "hi",
         {KeyVariable(Key)},
         2,
         "the key is never taken from the command line"},
        {"no key source and no terminal",
         {"encrypt"},
         "hi",
         {},
         2,
         "no key: use --key-file FILE or set QUILLMERE_KEY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each row, so one that damages the file does not make the rows after
        // it fail too.
        directory.Write("out", "what was there before\n");
        std::vector<std::string> arguments = c.arguments;
        // Write returns the path, which becomes the value of -o. The pair goes in front because a
        // row's own list may end in a command and its operand: {"encrypt"} becomes {"-o", path,
        // "encrypt"}.
        arguments.insert(arguments.begin(),
                         {"-o", directory.Write("out", "what was there before\n")});
        const CliRun run = RunCli(arguments, c.input, c.environment);
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        // Position 0 means the message must open standard error; what follows the expected text is
        // left unchecked, so a row may give only the start.
        EXPECT_EQ(run.err.find("quillmere-cli: " + c.message), 0U) << run.err;
        // Counts whole lines: a refusal with status 1 is one line, one with status 2 is two. An
        // additional warning fails the row even when the message itself is right.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.exitStatus == 2 ? 2 : 1)
            << run.err;
        // With -o given, nothing may reach standard output, not even the good text that comes
        // before a late fault.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(directory.Read("out"), "what was there before\n");
        // The exact list of what the test itself wrote, in sorted order. A file added to the setup
        // above must be added here as well.
        EXPECT_EQ(directory.Names(),
                  (std::vector<std::string>{"blank-key", "empty-key", "latin-key", "out"}))
            << "a temporary file was left behind";
    }
}

// A run that succeeds replaces the output file whole and keeps its mode; a new file gets the
// mode a shell redirection would give it.
TEST(CliRefusal, OutputFileIsReplacedOnlyBySuccess) {
    ScratchDirectory directory;
    // Much longer than the new content, so writing over the old bytes without cutting the file
    // would leave a tail of x behind.
    const std::string out = directory.Write("out", std::string(5000, 'x'));
    // Not the 0644 that a new file gets under the common umask 022, so a kept mode can be told
    // from a fresh one.
    ASSERT_EQ(chmod(out.c_str(), 0640), 0);
    const std::string in = directory.Write("in", "hello");
    // Uses a named input and the long --output= form; the second run below covers -o and "-" for
    // standard input.
    const CliRun run = RunCli({"encrypt", in, "--output=" + out}, "", {KeyVariable(Key)});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(directory.Read("out"), HexOf("hello"));
    struct stat status {};
    ASSERT_EQ(stat(out.c_str(), &status), 0);
    // The mask drops the file type bits from st_mode and keeps the permission, set-id and sticky
    // bits.
    EXPECT_EQ(status.st_mode & 07777, 0640U);

    // Only the path is formed here; the file must not exist yet, or the run would keep its mode
    // instead of choosing one.
    const std::string fresh = (std::filesystem::path(out).parent_path() / "fresh").string();
    // The child inherits the umask when it is spawned, so it has to be set before the run. Fixing
    // it makes the expected mode independent of the shell that started the test: 0666 without 022
    // is 0644.
    const mode_t mask = umask(022);
    const CliRun created =
        RunCli({"-o", fresh, "decrypt", "-"}, HexOf("hello"), {KeyVariable(Key)});
    // The umask belongs to the whole process, so it is put back before any check can leave the
    // test.
    umask(mask);
    EXPECT_EQ(created.exitStatus, 0) << created.err;
    // The newline after the hex digits is not part of the message, and decrypt adds none of its
    // own.
    EXPECT_EQ(directory.Read("fresh"), "hello");
    ASSERT_EQ(stat(fresh.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644U);
    EXPECT_EQ(directory.Names(), (std::vector<std::string>{"fresh", "in", "out"}));
}
