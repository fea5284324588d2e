// Hostile input to the built quillmere-cli: zero bytes in a message and in a deciphered text,
// ill-formed UTF-8 in the message and the key, and deciphered bytes that form no character of the
// code page, some of them across the edges of the tool's read chunks.

#include "CliTestSupport.h"
#include "CodePage.h"
#include "HexStreams.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace std::string_literals;
using TestSupport::Hex;

namespace {

// A text for a failure message: in hex, or when long, its size and first bytes.
std::string Shown(std::string_view bytes) {
    if (bytes.size() <= 64) return Hex(bytes);
    return std::to_string(bytes.size()) + " bytes " + Hex(bytes.substr(0, 16)) + "...";
}

// Equal bytes; otherwise both in hex, or for long texts their sizes and where they part.
::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    if (actual.size() <= 64 && expected.size() <= 64) {
        return ::testing::AssertionFailure()
               << "got " << Hex(actual) << ", expected " << Hex(expected);
    }
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first -
        actual.begin());
    return ::testing::AssertionFailure()
           << "got " << actual.size() << " bytes, expected " << expected.size() << "; from byte "
           << at << " got " << Hex(actual.substr(at, 16)) << ", expected "
           << Hex(expected.substr(at, 16));
}

const std::string Key = "580";
// U+FFFD in code-page bytes (its GB18030 four-byte form) and in UTF-8.
const std::string ReplacementBytes = "\x84\x31\xA4\x37";
const std::string Replacement = "\xEF\xBF\xBD";

// The message bytes one read of the tool takes, and the bytes one read of hex digits gives.
constexpr std::size_t MessageChunk = Cli::DefaultChunkSize;
constexpr std::size_t DecipheredChunk = Cli::DefaultChunkSize / 2;

std::string HexOf(std::string_view plainBytes) {
    return Unit_DESCrypt::EncryptTextToHex(plainBytes, Key) + "\n";
}

}  // namespace

// A zero byte is a byte like any other to Encrypt; a deciphered text ends before its first one.
TEST(HostileInput, ZeroBytesAreEncipheredAndEndTheDecipheredText) {
    const std::string pastFirstChunk = std::string(DecipheredChunk + 100, 'a');
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        int exitStatus;
        std::string out;  // on exit status 1: a part of the error message instead
    } cases[] = {
        {"--raw encrypt: a zero byte inside", {"--raw", "encrypt"}, "ab\0cd"s, 0, HexOf("ab\0cd"s)},
        {"--raw encrypt: zero bytes only, two blocks of them",
         {"--raw", "encrypt"},
         std::string(9, '\0'),
         0,
         HexOf(std::string(9, '\0'))},
        {"encrypt: zero bytes pass the code page as themselves",
         {"encrypt"},
         "\0中\0\0x\n"s,
         0,
         HexOf("\0\xD6\xD0\0\0x\r\n"s)},
        {"--raw decrypt: the text ends before the first zero byte",
         {"--raw", "decrypt"},
         HexOf("ab\0cd"s),
         0,
         "ab"},
        {"--raw decrypt: a zero byte first leaves nothing",
         {"--raw", "decrypt"},
         HexOf("\0abc"s),
         0,
         ""},
        {"--raw decrypt: a zero byte at a block's start cuts off the blocks after it",
         {"--raw", "decrypt"},
         HexOf("12345678\0"s + std::string(40, 'x')),
         0,
         "12345678"},
        {"--raw decrypt: a zero byte after the first chunk",
         {"--raw", "decrypt"},
         HexOf(pastFirstChunk + "\0tail"s),
         0,
         pastFirstChunk},
        {"decrypt: the text ends before the first zero byte, after a double-byte character",
         {"decrypt"},
         HexOf("\xD6\xD0\0\xCE\xC4"s),
         0,
         "中"},
        {"decrypt: a zero byte in the hex text is no digit",
         {"decrypt"},
         "AB\0"s,
         1,
         "byte 2 of the input (0x00) is neither a hex digit nor white space"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.arguments, c.input, {KeyVariable(Key)});
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
        if (c.exitStatus == 0) {
            EXPECT_TRUE(SameBytes(run.out, c.out));
        } else {
            EXPECT_NE(run.err.find(c.out), std::string::npos) << run.err;
        }
    }
}

// Each maximal ill-formed subsequence of the UTF-8 input is enciphered as U+FFFD's code-page
// bytes and the rest as usual, so deciphering gives U+FFFD in its place.
TEST(HostileInput, IllFormedUtf8InTheMessageBecomesReplacementCharacters) {
    const std::string R = ReplacementBytes;
    const std::string U = Replacement;
    const std::string firstChunk(MessageChunk - 1, 'a');
    const struct {
        const char* name;
        std::string key;
        std::string input;
        std::string keyBytes;  // what the key folds from
        std::string codePage;  // what is enciphered
        std::string back;      // what decrypt gives
    } cases[] = {
        {"stray continuation byte", Key,
         "A\x80"
         "B",
         Key, "A" + R + "B", "A" + U + "B"},
        {"sequence cut before ASCII", Key,
         "\xE4\xB8"
         "A",
         Key, R + "A", U + "A"},
        {"sequence cut at the end of the input", Key, "A\xE4\xB8", Key, "A" + R, "A" + U},
        {"overlong two-byte form", Key, "\xC0\xAF", Key, R + R, U + U},
        {"surrogate", Key, "\xED\xA0\x80", Key, R + R + R, U + U + U},
        {"beyond U+10FFFF", Key, "\xF4\x90\x80\x80", Key, R + R + R + R, U + U + U + U},
        {"byte FF", Key, "\xFF", Key, R, U},
        {"text goes on after garbage", Key, "\xE4\xB8\xE4\xB8\xAD\n", Key, R + "\xD6\xD0\r\n",
         U + "中\n"},
        {"sequence cut by the edge of the tool's first read", Key,
         firstChunk + "\xE4\xB8"
                      "A",
         Key, firstChunk + R + "A", firstChunk + U + "A"},
        {"ill-formed key", "k\xFF", "hi", "k" + R, "hi", "hi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", input " + Shown(c.input));
        const CliRun encrypted = RunCli({"encrypt"}, c.input, {KeyVariable(c.key)});
        EXPECT_EQ(encrypted.exitStatus, 0) << encrypted.err;
        const std::string expected = Unit_DESCrypt::EncryptTextToHex(c.codePage, c.keyBytes) + "\n";
        EXPECT_TRUE(SameBytes(encrypted.out, expected)) << "the hex of " << Shown(c.codePage);

        const CliRun decrypted = RunCli({"decrypt"}, encrypted.out, {KeyVariable(c.key)});
        EXPECT_EQ(decrypted.exitStatus, 0) << decrypted.err;
        EXPECT_TRUE(SameBytes(decrypted.out, c.back));
    }
}

// Deciphered bytes that form no character (a wrong key, a partner's garbage) come out as U+FFFD,
// and the text goes on with the next byte; --raw writes them as they are.
TEST(HostileInput, IllFormedCodeInADecipheredTextBecomesReplacementCharacters) {
    const std::string U = Replacement;
    const std::string firstChunk(DecipheredChunk - 1, 'a');
    const struct {
        const char* name;
        bool raw;
        std::string deciphered;  // the plain bytes the hex carries
        std::string out;
    } cases[] = {
        {"lead byte before a space", false, "\x81 A", U + " A"},
        {"lead byte at the end", false, "A\xD6", "A" + U},
        {"lead byte cut off by the zero byte that ends the text", false, "A\xD6\0\xD0"s, "A" + U},
        {"four-byte code with a bad fourth byte", false, "\x81\x30\x81 ", U + "0" + U + " "},
        {"four-byte code that carries no character", false, "\x84\x31\xA5\x30", U},
        {"four-byte code beyond U+10FFFF", false, "\xE3\x32\x9A\x36", U},
        {"text goes on after garbage", false, "\x81 \xD6\n\xD6\xD0\xCE\xC4\r\n",
         U + " " + U + "\n中文\n"},
        {"lead byte at the end of the tool's first read", false, firstChunk + "\x81 A",
         firstChunk + U + " A"},
        {"--raw writes the bytes as they are", true, "\x81 \xD6\n\xE3\x32\x9A\x36",
         "\x81 \xD6\n\xE3\x32\x9A\x36"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", deciphered " + Shown(c.deciphered));
        const std::vector<std::string> arguments =
            c.raw ? std::vector<std::string>{"--raw", "decrypt"}
                  : std::vector<std::string>{"decrypt"};
        const CliRun run = RunCli(arguments, HexOf(c.deciphered), {KeyVariable(Key)});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(SameBytes(run.out, c.out));
    }
}
