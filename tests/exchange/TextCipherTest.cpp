// The module's two text operations over the exchange format: block filling, the hex format and
// its strict reading, against OpenSSL.

#include "EngineFormTest.h"
#include "EngineForms.h"
#include "TestSupport.h"
#include "TextCipher.h"
#include "Unit_DESCrypt.h"

#include <gtest/gtest.h>

#include <string>

using namespace Unit_DESCrypt;
using namespace std::string_literals;
using TestSupport::FromHex;
using TestSupport::Generator;
using TestSupport::Hex;
using TestSupport::OpenSslDecrypt;
using TestSupport::OpenSslEncryptToHex;
using TestSupport::SeededGenerator;

namespace {

// `length` random bytes, none of them zero.
std::string RandomText(Generator& generator, std::size_t length) {
    std::string text(length, '\0');
    for (auto& c : text) c = static_cast<char>(1 + generator() % 255);
    return text;
}

// A random password of up to maxLength bytes, zeros included.
std::string RandomPassword(Generator& generator, std::size_t maxLength) {
    std::string password(generator() % (maxLength + 1), '\0');
    for (auto& c : password) c = static_cast<char>(generator());
    return password;
}

// What deciphering hex under password gives by libcrypto: every block deciphered, cut before
// the first zero byte.
std::string OpenSslPlainText(std::string_view hex, std::string_view password) {
    const std::string plain = OpenSslDecrypt(FromHex(hex), FoldPassword(password));
    return plain.substr(0, plain.find('\0'));
}

}  // namespace

TEST(EncryptTextToHex, MatchesOpenSslOverZeroFilledBlocks) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t digits;
    } cases[] = {
        {"empty text is one zero block", "", 16},
        {"one byte", "h", 16},
        {"seven bytes", "1234567", 16},
        {"eight bytes", "12345678", 16},
        {"nine bytes", "123456789", 32},
        {"sixteen bytes", "0123456789abcdef", 32},
        {"GBK with CR LF", "\xC7\xEB\xCA\xE4\xC8\xEB\r\n\xD6\xD0\xCE\xC4"s, 32},
        {"high bytes and controls", "\x01\x7F\x80\xFF\t"s, 16},
    };
    for (const char* password : {"580", "", "a much longer password than eight bytes"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / password '" + password + "'");
            const std::string hex = EncryptTextToHex(c.text, password);
            EXPECT_EQ(hex.size(), c.digits);
            EXPECT_EQ(hex, OpenSslEncryptToHex(c.text, FoldPassword(password)));
        }
    }
}

TEST(EncryptTextToHex, EqualAlignedBlocksGiveEqualGroups) {
    const std::string hex = EncryptTextToHex("abcdefghabcdefgh", "key");
    EXPECT_EQ(hex.substr(0, 16), hex.substr(16, 16));
}

TEST(EncryptTextToHex, PasswordsFoldingToOneKeyAreInterchangeable) {
    struct Case {
        const char* name;
        std::string first;
        std::string second;
    } cases[] = {
        {"bytes k and k + 8 exchanged", "abcdefghABCDEFGH", "AbcdefghaBCDEFGH"},
        {"first and ninth bytes with the same sum",
         "\x10"
         "bcdefgh\x20"s,
         "\x20"
         "bcdefgh\x10"s},
        {"bytes differing in the parity bit only", "b", "c"},
        // The keys the README and the manual pages name: '0' and '1', '5' and '4' differ there.
        {"580 and 581", "580", "581"},
        {"580 and 481", "580", "481"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncryptTextToHex("message", c.first), EncryptTextToHex("message", c.second));
    }
}

TEST(DecryptHexToText, ReadsTheExchangeFormat) {
    const std::string password = "580";
    const std::string hex = EncryptTextToHex("hello, world", password);
    std::string lower = hex;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    struct Case {
        const char* name;
        std::string hex;
        std::string expected;
    } cases[] = {
        {"upper case", hex, "hello, world"},
        {"lower case", lower, "hello, world"},
        {"empty hex", "", ""},
        {"trailing line break", hex + "\r\n", ""},
        {"space between groups", hex.substr(0, 16) + " " + hex.substr(16), ""},
        {"letter beyond F", "G"s + hex.substr(1), ""},
        {"full-width digit", "\xEF\xBC\x91"s.append(hex), ""},
        {"ends at the first zero byte", EncryptTextToHex("ab\0cd"s, password), "ab"},
        {"empty text enciphered", EncryptTextToHex("", password), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecryptHexToText(c.hex, password), c.expected);
    }
}

// "ABC" reads as the bytes AB 0C: one short block filled with zeros.
TEST(DecryptHexToText, OddDigitCountEndsInALoneDigit) {
    EXPECT_EQ(DecryptHexToText("ABC", "k"), OpenSslPlainText("AB0C000000000000", "k"));
    EXPECT_EQ(DecryptHexToText("ABC", "k"), DecryptHexToText("ab0c", "k"));
}

// A wrong password deciphers every block under its own key; the result is what that key gives,
// up to the first zero byte, and never the message.
TEST(DecryptHexToText, WrongPasswordGivesWhatItsKeyDeciphers) {
    const std::string hex = EncryptTextToHex("a secret message for a friend", "right");
    const std::string wrong = DecryptHexToText(hex, "wrong");
    EXPECT_EQ(Hex(wrong), Hex(OpenSslPlainText(hex, "wrong")));
    EXPECT_NE(wrong, "a secret message for a friend");
}

TEST(TextLayer, RoundTripsRandomTexts) {
    auto generator = SeededGenerator("RoundTripsRandomTexts");
    for (int i = 0; i < 500; ++i) {
        const std::string text = RandomText(generator, generator() % 200);
        const std::string password = RandomPassword(generator, 20);
        ASSERT_EQ(DecryptHexToText(EncryptTextToHex(text, password), password), text)
            << "length " << text.size() << ", password " << Hex(password);
    }
}

namespace {

// Run once for every engine form, whose batch sizes differ.
class TextLayer : public EngineFormTest {};
INSTANTIATE_TEST_SUITE_P(EveryForm, TextLayer, ::testing::ValuesIn(SupportedEngineForms()),
                         EngineFormTestName);

}  // namespace

// Texts around each form's batch size, in whole batches and a short rest, against OpenSSL.
TEST_P(TextLayer, AgreesWithOpenSslAcrossBatchBoundaries) {
    auto generator = SeededGenerator("AgreesWithOpenSslAcrossBatchBoundaries");
    for (std::size_t length : {0U, 1U, 100U, 511U, 512U, 513U, 2047U, 2048U, 2049U, 4095U, 4096U,
                               4097U, 8191U, 8192U, 8193U, 20000U}) {
        SCOPED_TRACE("length " + std::to_string(length));
        const std::string text = RandomText(generator, length);
        const std::string password = RandomPassword(generator, 11);
        const std::string hex = EncryptTextToHex(text, password);
        ASSERT_EQ(hex, OpenSslEncryptToHex(text, FoldPassword(password)));
        ASSERT_EQ(DecryptHexToText(hex, password), text);
    }
}

// A zero byte ends the text wherever it falls against the engine's batches, nothing after it
// reaches the result, and a non-digit anywhere after it still empties the result. Positions count
// bytes of plain text from the start of the form's batch `batches` batches in; every byte but the
// zero is random and nonzero.
TEST_P(TextLayer, ZeroByteEndsTheTextAcrossBatchEdges) {
    struct Position {
        std::size_t batches;
        std::ptrdiff_t bytes;
    };
    struct Case {
        const char* name;
        Position zeroAt;
        Position length;
        // The byte whose high digit 'G' replaces, or Nowhere.
        Position nonDigitAt;
        // Characters appended to the cipher text; a 'G' among them makes it malformed too.
        std::string appended;
    };
    constexpr Position nowhere{0, -1};
    const Case cases[] = {
        {"zero first, whole batches follow", {0, 0}, {3, 0}, nowhere, ""},
        {"zero in the last byte of a batch", {1, -1}, {3, 5}, nowhere, ""},
        {"zero in the first byte of a batch", {1, 0}, {3, 0}, nowhere, ""},
        {"zero in the last block before a batch edge", {2, -5}, {4, 0}, nowhere, ""},
        {"zero in the short rest after whole batches", {2, 3}, {2, 20}, nowhere, ""},
        {"zero as the last byte, at a batch edge", {2, -1}, {2, 0}, nowhere, ""},
        {"zero, then lower-case digits and a lone digit", {0, 9}, {2, 0}, nowhere, "ab7"},
        {"zero, then a non-digit in the same batch", {1, 2}, {3, 0}, {1, 40}, ""},
        {"zero, then a non-digit in the next batch", {1, -1}, {3, 0}, {1, 10}, ""},
        {"zero, then a non-digit two batches on", {1, -1}, {4, 0}, {3, 1}, ""},
        {"zero, then a non-digit in the last batch", {0, 3}, {3, 8}, {3, 7}, ""},
        {"zero, then a non-digit after the last batch", {0, 3}, {3, 0}, nowhere, "G"},
    };
    const std::size_t batch = Forms::Active().batchBlocks * BlockSize;
    const auto at = [batch](Position position) {
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(position.batches * batch) +
                                        position.bytes);
    };
    auto generator = SeededGenerator("ZeroByteEndsTheTextAcrossBatchEdges");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", batch of " + std::to_string(batch) + " bytes");
        std::string text = RandomText(generator, at(c.length));
        text[at(c.zeroAt)] = '\0';
        const std::string password = RandomPassword(generator, 11);
        std::string hex = OpenSslEncryptToHex(text, FoldPassword(password)) + c.appended;
        const bool malformed = c.nonDigitAt.bytes >= 0 || c.appended.find('G') != std::string::npos;
        if (c.nonDigitAt.bytes >= 0) hex[2 * at(c.nonDigitAt)] = 'G';
        EXPECT_EQ(Hex(DecryptHexToText(hex, password)),
                  Hex(malformed ? "" : text.substr(0, at(c.zeroAt))));
    }
}
