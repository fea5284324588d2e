// quillmere-cli's streams against the cipher core's whole-text functions, with chunks small
// enough that every kind of edge (a UTF-8 sequence, CR LF, a block, a hex digit pair, white
// space) falls across one, and the offsets its refusals name, whatever the chunk size.

#include "CliTestSupport.h"
#include "CodePage.h"
#include "Failures.h"
#include "HexStreams.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

using namespace std::string_literals;
using TestSupport::Hex;

namespace {

// Chooses which of the two streams RunStream calls; the refusal table also carries it in each row.
enum class Direction { Encrypt, Decrypt };

// Runs one stream from a file or pipe holding input into a temporary file and returns what was
// written. It catches nothing, so a RunError reaches the caller, which the refusal test depends
// on. The key's bytes are folded as given: convertText changes the treatment of the message alone,
// and a caller who wants a key in code-page bytes must encode it first.
std::string RunStream(Source source, Direction direction, std::string input, std::string_view key,
                      bool convertText, std::size_t chunkSize) {
    // Has to stay in scope until the stream returns, since the stream reads from the descriptor it
    // provides.
    const InputHolding in(source, std::move(input));
    const TemporaryFile out(std::tmpfile());
    if (direction == Direction::Encrypt) {
        Cli::EncryptStream(in.Descriptor(), fileno(out.get()), Unit_DESCrypt::FoldPassword(key),
                           convertText ? Cli::Encoding::Text : Cli::Encoding::CodePage, chunkSize);
    } else {
        Cli::DecryptStream(in.Descriptor(), fileno(out.get()), Unit_DESCrypt::FoldPassword(key),
                           convertText ? Cli::Encoding::Text : Cli::Encoding::CodePage, chunkSize);
    }
    return ContentOf(out.get());
}

// Spreads white space of every accepted kind through hex text.
std::string WithWhiteSpace(std::string_view hex, TestSupport::Generator& generator) {
    static constexpr char blanks[] = {' ', '\t', '\r', '\n', '\v', '\f'};
    std::string spread;
    // Before each digit another blank follows with a chance of one in four, so runs of several
    // occur, also between the two digits of a pair. Nothing is added after the last digit; a
    // caller who wants trailing white space must append it.
    for (const char digit : hex) {
        while (generator() % 4 == 0) spread += blanks[generator() % std::size(blanks)];
        spread += digit;
    }
    return spread;
}

std::string LowerCase(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Size 1 ends a chunk after every byte. 8 is a block of message bytes and 16 the hex digits of one
// block; 7 and 9 lie just beside a block, so the edge moves through it from chunk to chunk. 4096
// is longer than the messages built here.
const std::size_t ChunkSizes[] = {1, 2, 3, 5, 7, 8, 9, 16, 31, 4096};
// Both are needed because the streams read a regular file with pread, which does not work on a
// pipe.
const Source Sources[] = {Source::File, Source::Pipe};

}  // namespace

// Random messages of text units (UTF-8 of every length, CR, LF, CR LF) and of raw bytes: the
// stream writes what the whole-text function gives, and deciphering gives the message back.
TEST(HexStreams, MessagesEqualTheWholeTextFunctionsAndComeBack) {
    auto generator = TestSupport::SeededGenerator("MessagesEqualTheWholeTextFunctionsAndComeBack");
    // Units are added whole, so a message is well-formed UTF-8 wherever it ends. A lone "\r" may
    // land before a "\n" and form a CR LF that was not picked as one.
    const std::string units[] = {"a", "\r", "\n", "\r\n", "中", "€", "\xF0\x9F\x98\x80", " "};
    for (int round = 0; round < 30; ++round) {
        std::string message;
        // 0 to 39 units, so the empty message can come up too; the raw bytes below have the same
        // range of lengths.
        const std::size_t count = generator() % 40;
        for (std::size_t i = 0; i < count; ++i) message += units[generator() % std::size(units)];
        std::string bytes(generator() % 40, '\0');
        // 1 + (0..254) gives 1 to 255. Zero is left out because the encrypting stream refuses it
        // in a message.
        for (auto& byte : bytes) byte = static_cast<char>(1 + generator() % 255);
        const std::string key = "key " + std::to_string(round);
        const std::string codePageKey = CodePage::Encode(key);
        // The expected hex is made from code-page bytes, the form in which the stream enciphers
        // text, while the stream itself is handed the UTF-8 message.
        const std::string textHex =
            TestSupport::OpenSslEncryptTextToHex(CodePage::Encode(message), codePageKey);
        const std::string rawHex = TestSupport::OpenSslEncryptTextToHex(bytes, key);
        // What the code page gives back: line breaks as LF, a lone CR before LF read as CR LF.
        const std::string back = CodePage::Decode(CodePage::Encode(message));
        const std::string spread = WithWhiteSpace(rawHex, generator);
        for (const Source source : Sources) {
            for (const std::size_t chunkSize : ChunkSizes) {
                SCOPED_TRACE("message " + Hex(message) + ", bytes " + Hex(bytes) + " from a " +
                             NameOf(source) + ", chunk size " + std::to_string(chunkSize));
                // The stream ends its hex with one line feed that the whole-text function does not
                // write, hence the "\n" added here and in the raw check. ASSERT stops at the first
                // mismatch, as a fault would likely repeat over the 20 combinations of source and
                // chunk size.
                ASSERT_EQ(
                    RunStream(source, Direction::Encrypt, message, codePageKey, true, chunkSize),
                    textHex + "\n");
                ASSERT_EQ(RunStream(source, Direction::Encrypt, bytes, key, false, chunkSize),
                          rawHex + "\n");
                ASSERT_EQ(
                    RunStream(source, Direction::Decrypt, textHex, codePageKey, true, chunkSize),
                    back);
                // Only this check reads hex with blanks in it. Both sides are shown in hex because
                // random bytes would be unreadable in a failure message.
                ASSERT_EQ(Hex(RunStream(source, Direction::Decrypt, spread, key, false, chunkSize)),
                          Hex(bytes));
            }
        }
    }
}

TEST(HexStreams, DecryptReadsTheExchangeFormatLeniently) {
    const std::string key = "k";
    // 12 bytes fill one block and half of a second, so the hex has 32 digits. The cuts in the
    // table follow from that: 16 lies between the blocks, 3 inside a digit pair, and 12 between
    // two pairs of the first block.
    const std::string hex = TestSupport::OpenSslEncryptTextToHex("hello, world", key);
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"line break at the end", hex + "\n"},
        {"lower case", LowerCase(hex)},
        {"CR LF between the groups", hex.substr(0, 16) + "\r\n" + hex.substr(16) + "\r\n"},
        {"space inside a digit pair, VT and FF",
         hex.substr(0, 3) + " " + hex.substr(3, 9) + "\v\f" + hex.substr(12)},
        {"a byte-order mark at the start", "\xEF\xBB\xBF" + hex},
        {"a byte-order mark, then white space",
         "\xEF\xBB\xBF\r\n" + hex.substr(0, 5) + " " + hex.substr(5)},
    };
    for (const auto& c : cases) {
        for (const Source source : Sources) {
            for (const std::size_t chunkSize : ChunkSizes) {
                SCOPED_TRACE(std::string(c.name) + " from a " + NameOf(source) + ", chunk size " +
                             std::to_string(chunkSize));
                // Each variant must decipher to what the clean hex gives. EXPECT lets the loops go
                // on, so a failure shows which chunk sizes and sources are affected.
                EXPECT_EQ(RunStream(source, Direction::Decrypt, c.input, key, false, chunkSize),
                          TestSupport::OpenSslDecryptHexToText(hex, key));
            }
        }
    }
}

// Every refusal of the streams, with the offset or cause it names, whatever the chunk size.
TEST(HexStreams, RefusalsNameTheOffsetOrTheCause) {
    const std::string key = "k";
    // Enciphers plain bytes that the encrypting stream would refuse, such as a zero byte or a
    // control character, so that the checks on deciphered text can be reached.
    const auto hexOf = [&](std::string_view plain) {
        return TestSupport::OpenSslEncryptTextToHex(plain, key);
    };
    // 32 digits; the row that loses one leaves 31, which is no multiple of 16.
    const std::string whole = hexOf("hello, world");
    const std::string wrongKey = "wrong key or damaged cipher text";
    const struct {
        const char* name;
        Direction direction;
        bool convertText;
        // Rows with a zero byte need the s suffix on the literal: without it the string would end
        // at that byte, and "ab\0cd" would arrive as "ab".
        std::string input;
        // Offsets count from 0 over the input as read, white space and byte-order mark included.
        // In "01 23\n45x7" the x is byte 8, though only six digits precede it. A faulty UTF-8
        // sequence is named by its first byte: "ab", then E4 B8 cut short by "c", gives byte 2.
        std::string message;
    } cases[] = {
        {"zero byte in text", Direction::Encrypt, true, "ab\0cd"s,
         "byte 2 of the message is a zero byte"},
        {"zero byte in raw bytes", Direction::Encrypt, false, "abcdefghij\0"s,
         "byte 10 of the message is a zero byte"},
        {"stray continuation byte", Direction::Encrypt, true, "abc\x80",
         "byte 3 of the message is not UTF-8"},
        {"cut sequence before ASCII", Direction::Encrypt, true,
         "ab\xE4\xB8"
         "c",
         "byte 2 of the message is not UTF-8"},
        {"cut sequence at the end", Direction::Encrypt, true, "abcd\xF0\x9F\x98",
         "byte 4 of the message is not UTF-8"},
        {"overlong form", Direction::Encrypt, true, "\xC0\xAF",
         "byte 0 of the message is not UTF-8"},
        {"surrogate", Direction::Encrypt, true, "a\xED\xA0\x80",
         "byte 1 of the message is not UTF-8"},
        {"beyond U+10FFFF", Direction::Encrypt, true, "ab\xF4\x90\x80\x80",
         "byte 2 of the message is not UTF-8"},
        {"letter beyond F", Direction::Decrypt, false, "0123456789ABCDEFG",
         "byte 16 of the input (0x47 'G')"},
        {"bad byte after white space", Direction::Decrypt, false, "01 23\n45x7",
         "byte 8 of the input (0x78 'x')"},
        {"byte above 127", Direction::Decrypt, true, "AB\xEF\xBC\x91",
         "byte 2 of the input (0xEF)"},
        {"NUL in the hex", Direction::Decrypt, false, "AB\0"s, "byte 2 of the input (0x00)"},
        {"a byte-order mark after white space", Direction::Decrypt, false, " \xEF\xBB\xBF" + whole,
         "byte 1 of the input (0xEF)"},
        {"a second byte-order mark", Direction::Decrypt, false, "\xEF\xBB\xBF\xEF\xBB\xBF" + whole,
         "byte 3 of the input (0xEF)"},
        {"part of a byte-order mark", Direction::Decrypt, false, "\xEF\xBB" + whole,
         "byte 0 of the input (0xEF)"},
        {"a bad byte after a byte-order mark", Direction::Decrypt, false,
         "\xEF\xBB\xBF"
         "01x",
         "byte 5 of the input (0x78 'x')"},
        {"a byte-order mark alone", Direction::Decrypt, false, "\xEF\xBB\xBF",
         "the input holds no cipher text"},
        {"no digits", Direction::Decrypt, false, " \r\n", "the input holds no cipher text"},
        {"a digit lost", Direction::Decrypt, false, whole.substr(0, whole.size() - 1),
         wrongKey + " (its digit count is no multiple of 16)"},
        {"bytes after the end of the text", Direction::Decrypt, false, hexOf("ab\0cd"s),
         wrongKey + " (bytes follow the end of the text)"},
        {"a control byte", Direction::Decrypt, true, hexOf("ok\x01"),
         wrongKey + " (the deciphered text holds control characters)"},
        {"a C1 control in a four-byte code", Direction::Decrypt, true,
         hexOf("A\x81\x30\x83\x37[31mX"),
         wrongKey + " (the deciphered text holds control characters)"},
        {"a lead byte at the end of the text", Direction::Decrypt, true, hexOf("ok\xD6"),
         wrongKey + " (the deciphered bytes are no text in code page 936)"},
    };
    for (const auto& c : cases) {
        for (const Source source : Sources) {
            for (const std::size_t chunkSize : ChunkSizes) {
                SCOPED_TRACE(std::string(c.name) + " from a " + NameOf(source) + ", chunk size " +
                             std::to_string(chunkSize));
                try {
                    // The output is ignored, since only the refusal counts; what a failing stream
                    // wrote before it stopped is not checked.
                    RunStream(source, c.direction, c.input, key, c.convertText, chunkSize);
                    ADD_FAILURE() << "no error";
                } catch (const Cli::RunError& error) {
                    // Position 0 means the error begins with the expected text. Whatever
                    // explanation follows is not compared, so the full error is printed when the
                    // check fails.
                    EXPECT_EQ(std::string(error.what()).find(c.message), 0U) << error.what();
                }
            }
        }
    }
}
