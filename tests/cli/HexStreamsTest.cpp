// The chunked cipher streams against the cipher core's whole-text functions, with chunks small
// enough that every kind of edge (a UTF-8 sequence, CR LF, a block, a hex digit pair, white
// space) falls across one.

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

enum class Direction { Encrypt, Decrypt };

std::string RunStream(Direction direction, std::string_view input, std::string_view key,
                      bool convertText, std::size_t chunkSize) {
    const TemporaryFile in = FileHolding(input);
    const TemporaryFile out(std::tmpfile());
    if (direction == Direction::Encrypt) {
        Cli::EncryptStream(fileno(in.get()), fileno(out.get()), key, convertText, chunkSize);
    } else {
        Cli::DecryptStream(fileno(in.get()), fileno(out.get()), key, convertText, chunkSize);
    }
    return ContentOf(out.get());
}

// Spreads white space of every accepted kind through hex text.
std::string WithWhiteSpace(std::string_view hex, TestSupport::Generator& generator) {
    static constexpr char Blanks[] = {' ', '\t', '\r', '\n', '\v', '\f'};
    std::string spread;
    for (const char digit : hex) {
        while (generator() % 4 == 0) spread += Blanks[generator() % std::size(Blanks)];
        spread += digit;
    }
    return spread;
}

const std::size_t ChunkSizes[] = {1, 2, 3, 5, 7, 8, 9, 16, 31, 4096};

}  // namespace

TEST(HexStreams, EncryptEqualsTheWholeTextFunction) {
    auto generator = TestSupport::SeededGenerator("EncryptEqualsTheWholeTextFunction");
    const std::string units[] = {"a",        "\r",   "\n", "\r\n", "中", "€", "\xF0\x9F\x98\x80",
                                 "\xE4\xB8", "\x80", "\0"s};
    for (int round = 0; round < 40; ++round) {
        std::string message;
        const std::size_t count = generator() % 40;
        for (std::size_t i = 0; i < count; ++i) message += units[generator() % std::size(units)];
        const std::string key = round % 5 == 0 ? "" : "key " + std::to_string(round);
        const std::string rawHex = Unit_DESCrypt::EncryptTextToHex(message, key) + "\n";
        const std::string textHex =
            Unit_DESCrypt::EncryptTextToHex(CodePage::Encode(message), CodePage::Encode(key)) +
            "\n";
        for (const std::size_t chunkSize : ChunkSizes) {
            SCOPED_TRACE("message " + Hex(message) + ", chunk size " + std::to_string(chunkSize));
            ASSERT_EQ(RunStream(Direction::Encrypt, message, key, false, chunkSize), rawHex);
            ASSERT_EQ(
                RunStream(Direction::Encrypt, message, CodePage::Encode(key), true, chunkSize),
                textHex);
        }
    }
}

TEST(HexStreams, DecryptEqualsTheWholeTextFunction) {
    auto generator = TestSupport::SeededGenerator("DecryptEqualsTheWholeTextFunction");
    for (int round = 0; round < 40; ++round) {
        // Hex of any length and case, so that short blocks, odd digit counts and zero bytes
        // (which end the text) all come up.
        std::string hex(generator() % 70, '\0');
        for (auto& digit : hex) digit = "0123456789ABCDEFabcdef"[generator() % 22];
        const std::string key = "key " + std::to_string(round);
        const std::string raw = Unit_DESCrypt::DecryptHexToText(hex, key);
        const std::string spread = WithWhiteSpace(hex, generator);
        for (const std::size_t chunkSize : ChunkSizes) {
            SCOPED_TRACE("hex '" + spread + "', chunk size " + std::to_string(chunkSize));
            ASSERT_EQ(Hex(RunStream(Direction::Decrypt, spread, key, false, chunkSize)), Hex(raw));
            ASSERT_EQ(Hex(RunStream(Direction::Decrypt, spread, key, true, chunkSize)),
                      Hex(CodePage::Decode(raw)));
        }
    }
}

TEST(HexStreams, MessagesRoundTrip) {
    const std::string key = CodePage::Encode("580");
    const struct {
        const char* name;
        std::string message;
        std::string back;
    } cases[] = {
        {"empty message", "", ""},
        {"one block exactly", "12345678", "12345678"},
        {"line breaks come back as LF", "a\r\nb\nc", "a\nb\nc"},
        {"Chinese, euro and emoji", "请输入预加密的信息.\n€😀", "请输入预加密的信息.\n€😀"},
        {"a zero byte ends the message", "ab\0cd"s, "ab"},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunkSize : ChunkSizes) {
            SCOPED_TRACE(std::string(c.name) + ", chunk size " + std::to_string(chunkSize));
            const std::string hex = RunStream(Direction::Encrypt, c.message, key, true, chunkSize);
            EXPECT_EQ(RunStream(Direction::Decrypt, hex, key, true, chunkSize), c.back);
        }
    }
}

TEST(HexStreams, DecryptReadsTheExchangeFormatLeniently) {
    const std::string key = "k";
    const std::string hex = Unit_DESCrypt::EncryptTextToHex("hello, world", key);
    const struct {
        const char* name;
        std::string input;
        std::string expected;
    } cases[] = {
        {"empty input", "", ""},
        {"only white space", " \r\n\t\v\f", ""},
        {"line break at the end", hex + "\n", "hello, world"},
        {"CR LF between the groups", hex.substr(0, 16) + "\r\n" + hex.substr(16) + "\r\n",
         "hello, world"},
        {"space inside a digit pair", hex.substr(0, 3) + " " + hex.substr(3), "hello, world"},
        {"odd digit count reads as a last digit 0d", "AB C",
         Unit_DESCrypt::DecryptHexToText("ABC", key)},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunkSize : ChunkSizes) {
            SCOPED_TRACE(std::string(c.name) + ", chunk size " + std::to_string(chunkSize));
            EXPECT_EQ(Hex(RunStream(Direction::Decrypt, c.input, key, false, chunkSize)),
                      Hex(c.expected));
        }
    }
}

TEST(HexStreams, DecryptNamesTheOffsetOfABadByte) {
    // Deciphers to "ab" and a zero byte, then more blocks that the zero byte cuts off.
    const std::string endedEarly =
        Unit_DESCrypt::EncryptTextToHex("ab\0"s + std::string(40, 'x'), "k");
    const struct {
        const char* name;
        std::string input;
        std::string message;
    } cases[] = {
        {"letter beyond F", "0123456789ABCDEFG", "byte 16 of the input (0x47 'G')"},
        {"bad byte after white space", "01 23\n45x7", "byte 8 of the input (0x78 'x')"},
        {"bad byte as the low digit of a pair", "0Z", "byte 1 of the input (0x5A 'Z')"},
        {"bad byte after a zero byte has ended the text", endedEarly + " -",
         "byte " + std::to_string(endedEarly.size() + 1) + " of the input (0x2D '-')"},
        {"byte above 127", "AB\xEF\xBC\x91", "byte 2 of the input (0xEF)"},
        {"NUL", "AB\0"s, "byte 2 of the input (0x00)"},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunkSize : ChunkSizes) {
            SCOPED_TRACE(std::string(c.name) + ", chunk size " + std::to_string(chunkSize));
            try {
                RunStream(Direction::Decrypt, c.input, "k", false, chunkSize);
                ADD_FAILURE() << "no error";
            } catch (const Cli::RunError& error) {
                EXPECT_EQ(std::string(error.what()),
                          c.message + " is neither a hex digit nor white space");
            }
        }
    }
}
