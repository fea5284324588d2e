// Password folding and the hex forms: the digits each form writes and reads, where its reader
// stops, and what its count of digits among blanks counts.

#include "EngineFormTest.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace Unit_DESCrypt;
using namespace std::string_literals;
using TestSupport::Hex;
using TestSupport::SeededGenerator;

TEST(FoldPassword, SumsBytesIntoKeyPositions) {
    struct Case {
        const char* name;
        std::string password;
        std::string key;
    } cases[] = {
        {"empty", "", "0000000000000000"},
        {"three bytes go to bytes 1..3", "580", "0035383000000000"},
        {"eighth byte goes to byte 0", "ABCDEFGH", "4841424344454647"},
        {"ninth byte adds to byte 1", "ABCDEFGHI", "488A424344454647"},
        {"sums wrap modulo 256", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x02"s, "FF01FFFFFFFFFFFF"},
        {"double-byte characters count as two bytes", "\xD6\xD0\xCE\xC4"s, "00D6D0CEC4000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(FoldPassword(c.password)), c.key);
    }
}

TEST(DecodeHex, TellsWhereItStopped) {
    std::array<std::uint8_t, 8> bytes{};
    const auto stoppedAtSecondDigit = DecodeHex("0AxB", bytes);
    EXPECT_FALSE(stoppedAtSecondDigit.ok);
    EXPECT_EQ(stoppedAtSecondDigit.digitsRead, 2U);
    EXPECT_EQ(stoppedAtSecondDigit.bytesWritten, 1U);
    const auto stoppedInPair = DecodeHex("0A1x", bytes);
    EXPECT_FALSE(stoppedInPair.ok);
    EXPECT_EQ(stoppedInPair.digitsRead, 3U);
    const auto whole = DecodeHex("fFa", bytes);
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(whole.bytesWritten, 2U);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0x0A);
}

namespace {

// Run once for every hex form this CPU supports.
class HexCodec : public HexFormTest {};
INSTANTIATE_TEST_SUITE_P(EveryForm, HexCodec, ::testing::ValuesIn(SupportedHexForms()),
                         HexFormTestName);

}  // namespace

TEST_P(HexCodec, EncodesAndDecodesEveryLength) {
    auto generator = SeededGenerator("EncodesAndDecodesEveryLength");
    for (std::size_t length = 0; length < 300; ++length) {
        std::vector<std::uint8_t> bytes(length);
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
        const std::string expected = Hex(bytes);
        std::string digits(2 * length, '?');
        EncodeHexUpper(bytes, digits);
        ASSERT_EQ(digits, expected) << "length " << length;

        std::string lower = digits;
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& text : {digits, lower}) {
            std::vector<std::uint8_t> decoded(length, 0xA5);
            const HexReadResult read = DecodeHex(text, decoded);
            ASSERT_TRUE(read.ok) << text;
            ASSERT_EQ(read.digitsRead, 2 * length);
            ASSERT_EQ(read.bytesWritten, length);
            ASSERT_EQ(Hex(decoded), expected) << text;
        }
    }
}

// Wherever a non-digit stands, within a validated chunk or in the tail, the reader stops there.
TEST_P(HexCodec, StopsAtTheFirstNonDigit) {
    auto generator = SeededGenerator("StopsAtTheFirstNonDigit");
    const char nonDigits[] = {' ', '\r', '\n', '/',    ':',    '@',   'G',
                              '`', 'g',  '\0', '\x80', '\xA3', '\xFF'};
    for (std::size_t length : {1U, 9U, 40U, 64U, 200U, 700U}) {
        for (char bad : nonDigits) {
            std::string digits(length, '0');
            for (auto& c : digits) c = "0123456789abcdefABCDEF"[generator() % 22];
            const std::size_t position = generator() % length;
            digits[position] = bad;
            SCOPED_TRACE("length " + std::to_string(length) + ", non-digit " +
                         std::to_string(static_cast<unsigned char>(bad)) + " at " +
                         std::to_string(position));
            std::vector<std::uint8_t> bytes((length + 1) / 2);
            const HexReadResult read = DecodeHex(digits, bytes);
            EXPECT_FALSE(read.ok);
            EXPECT_EQ(read.digitsRead, position);
            EXPECT_EQ(read.bytesWritten, position / 2);
        }
    }
}

TEST(IsHexDigit, AcceptsExactlyTheDigitsOfEitherCase) {
    const std::string_view digits = "0123456789ABCDEFabcdef";
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        EXPECT_EQ(IsHexDigit(c), digits.find(c) != std::string_view::npos) << "byte " << byte;
    }
}

// Random texts of every length up to a few steps of the widest form (64 bytes), started at every
// alignment, and texts long enough that every byte lane of the AVX2 form counts past 255, against
// a count byte by byte. The random bytes take every value, and the values at the blanks' edge and
// the high bit's are planted among them.
TEST_P(HexCodec, CountsTheBytesAbove32InTheirLowSevenBits) {
    auto generator = SeededGenerator("CountsTheBytesAbove32InTheirLowSevenBits");
    const auto countByteByByte = [](std::string_view text) {
        std::size_t count = 0;
        for (char c : text) count += (static_cast<unsigned char>(c) & 0x7FU) > 32;
        return count;
    };
    std::string bytes(4 * 64 + 64, '\0');
    for (auto& c : bytes) c = static_cast<char>(generator());
    for (int copy = 0; copy < 4; ++copy)
        for (char edge : {'\0', ' ', '!', '\x7F', '\x80', '\xA0', '\xA1', '\xFF'})
            bytes[generator() % bytes.size()] = edge;
    for (std::size_t start = 0; start < 64; ++start) {
        for (std::size_t length = 0; start + length <= bytes.size(); ++length) {
            const std::string_view text = std::string_view(bytes).substr(start, length);
            ASSERT_EQ(CountHexDigitsAmongBlanks(text), countByteByByte(text))
                << "start " << start << ", length " << length << ": " << Hex(text);
        }
    }
    for (std::size_t length : {255U * 32, 2U * 255 * 32 + 1, 3U * 255 * 32 + 71}) {
        std::string digits(length, '\0');
        for (auto& c : digits) c = "0123456789ABCDEF \n"[generator() % 18];
        digits[generator() % length] = '\xC1';  // counts, as 'A' does
        EXPECT_EQ(CountHexDigitsAmongBlanks(digits), countByteByByte(digits))
            << "length " << length;
        const std::string allDigits(length, 'F');
        EXPECT_EQ(CountHexDigitsAmongBlanks(allDigits), length);
    }
}
