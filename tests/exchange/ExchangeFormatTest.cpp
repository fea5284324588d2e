// The exchange format as the window and quillmere-cli meet it: one table for trimming and for the
// white space of pasted cipher text, the streams against the cipher core's whole-text functions
// for every way a text can be cut into pieces, what a deciphered text says about itself, and the
// text check that tells a wrong key.

#include "ExchangeFormat.h"

#include "CodePage.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;
using ExchangeFormat::Verdict;
using TestSupport::Hex;

namespace {

std::string LowerCase(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Sizes of the pieces a text is fed in, from one byte to more than a batch of the widest engine
// form (512 blocks).
const std::size_t PieceSizes[] = {1, 2, 3, 7, 8, 9, 16, 17, 4096, 10000};

std::string EncryptInPieces(std::string_view message, std::string_view password,
                            std::size_t pieceSize) {
    ExchangeFormat::StreamEncryptor encryptor(password);
    std::string hex;
    for (std::size_t at = 0; at < message.size(); at += pieceSize)
        encryptor.Feed(message.substr(at, pieceSize), hex);
    encryptor.Finish(hex);
    return hex;
}

struct Decrypted {
    std::string text;
    std::optional<ExchangeFormat::BadByte> bad;
    Verdict verdict = Verdict::Whole;
};

Decrypted DecryptInPieces(std::string_view hex, std::string_view password, std::size_t pieceSize) {
    ExchangeFormat::StreamDecryptor decryptor(password);
    Decrypted result;
    for (std::size_t at = 0; at < hex.size() && !result.bad; at += pieceSize)
        result.bad = decryptor.Feed(hex.substr(at, pieceSize), result.text);
    if (!result.bad) result.verdict = decryptor.Finish(result.text);
    return result;
}

bool CheckInPieces(std::string_view bytes, std::size_t pieceSize) {
    ExchangeFormat::TextCheck check;
    bool ok = true;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
        ok = check.Feed(bytes.substr(at, pieceSize)) && ok;
    return check.Finish() && ok;
}

}  // namespace

TEST(ExchangeFormat, TrimDropsOnlyBytesUpTo32AtBothEnds) {
    const struct {
        const char* name;
        std::string input;
        std::string trimmed;
    } cases[] = {
        {"empty", "", ""},
        {"nothing to trim", "580", "580"},
        {"line break of a key file", "580\n", "580"},
        {"blanks and line breaks only", " \t\r\n \r\n", ""},
        {"inner blanks stay", " a b\r\nc ", "a b\r\nc"},
        {"every control byte and NUL", "\0\x01\x1F abc\x20\x0B"s, "abc"},
        {"DEL is no blank",
         "\x7F"
         "abc\x7F",
         "\x7F"
         "abc\x7F"},
        {"GBK ideographic space is a character",
         "\xA1\xA1"
         "abc\xA1\xA1",
         "\xA1\xA1"
         "abc\xA1\xA1"},
        {"double-byte character at the end is kept whole", "\xC7\xEB\r\n", "\xC7\xEB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(ExchangeFormat::Trim(c.input)), Hex(c.trimmed));
    }
}

// The white space of pasted cipher text, and what else makes it malformed, as the window's
// Decrypt reads it; quillmere-cli reads through the same stream.
TEST(ExchangeFormat, PastedHexSkipsWhiteSpaceAndRefusesAnythingElse) {
    const std::string message = "\xC7\xEB\r\nmessage of two lines";
    const std::string password = "580";
    const std::string hex = Unit_DESCrypt::EncryptTextToHex(message, password);
    ASSERT_EQ(hex.size(), 48U);
    const struct {
        const char* name;
        std::string pasted;
        std::optional<std::string> expected;
    } cases[] = {
        {"as copied", hex, message},
        {"lower case", LowerCase(hex), message},
        {"trailing line break", hex + "\r\n", message},
        {"leading tab", "\t" + hex, message},
        {"vertical tab and form feed", hex.substr(0, 5) + "\v" + hex.substr(5) + "\f", message},
        {"wrapped every 16 digits",
         hex.substr(0, 16) + "\n" + hex.substr(16, 16) + "\r\n" + hex.substr(32), message},
        {"groups of four", hex.substr(0, 4) + " " + hex.substr(4, 4) + "  " + hex.substr(8),
         message},
        {"odd digit count", "AB C", Unit_DESCrypt::DecryptHexToText("ABC", password)},
        {"a letter beyond F", hex.substr(0, 10) + "G" + hex.substr(11), std::nullopt},
        {"a comma", hex + ",", std::nullopt},
        {"NUL", hex.substr(0, 16) + "\0"s + hex.substr(16), std::nullopt},
        {"an ideographic space", hex + "\xA1\xA1", std::nullopt},
        {"a full-width digit", "\xA3\xB0" + hex, std::nullopt},
        {"white space only", " \r\n\t", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> text =
            ExchangeFormat::DecryptPastedHex(c.pasted, password);
        ASSERT_EQ(text.has_value(), c.expected.has_value());
        if (text) {
            EXPECT_EQ(Hex(*text), Hex(*c.expected));
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool space =
            c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
        EXPECT_EQ(ExchangeFormat::IsWhiteSpace(c), space) << "byte " << byte;
    }
}

TEST(ExchangeFormat, StreamsEqualTheWholeTextFunctionsInPiecesOfAnySize) {
    auto generator =
        TestSupport::SeededGenerator("StreamsEqualTheWholeTextFunctionsInPiecesOfAnySize");
    for (int round = 0; round < 24; ++round) {
        // Lengths around and beyond several batches of the widest engine form.
        const std::size_t length = round < 12 ? generator() % 40 : generator() % (3 * 4096 + 20);
        std::string message(length, '\0');
        for (auto& byte : message) byte = static_cast<char>(generator() % 256);
        const std::string password = round % 5 == 0 ? "" : "key " + std::to_string(round);
        const std::string hex = Unit_DESCrypt::EncryptTextToHex(message, password);
        // Hex of any case and with white space, as a paste brings it; sometimes cut short.
        std::string pasted;
        const std::size_t kept = round % 3 == 0 ? generator() % (hex.size() + 1) : hex.size();
        for (std::size_t i = 0; i < kept; ++i) {
            if (generator() % 8 == 0) pasted += " \t\r\n\v\f"[generator() % 6];
            pasted += generator() % 2 ? hex[i] : static_cast<char>(std::tolower(hex[i]));
        }
        const std::string text = Unit_DESCrypt::DecryptHexToText(hex.substr(0, kept), password);
        for (const std::size_t pieceSize : PieceSizes) {
            SCOPED_TRACE("round " + std::to_string(round) + ", length " + std::to_string(length) +
                         ", piece size " + std::to_string(pieceSize));
            ASSERT_EQ(EncryptInPieces(message, password, pieceSize), hex);
            const Decrypted decrypted = DecryptInPieces(pasted, password, pieceSize);
            ASSERT_FALSE(decrypted.bad);
            ASSERT_EQ(Hex(decrypted.text), Hex(text));
        }
    }
}

TEST(ExchangeFormat, DecryptorTellsWhatTheCipherTextLookedLike) {
    const std::string key = "580";
    const auto cipherOf = [&](std::string_view plain) {
        return Unit_DESCrypt::EncryptTextToHex(plain, key);
    };
    const std::string whole = cipherOf("a message of three blocks, no more");
    const struct {
        const char* name;
        std::string hex;
        Verdict verdict;
    } cases[] = {
        {"whole", whole, Verdict::Whole},
        {"one block of fill only", cipherOf(""), Verdict::Whole},
        {"no digits", " \r\n", Verdict::Empty},
        {"one digit lost", whole.substr(1), Verdict::NotWholeBlocks},
        {"one digit added", whole + "0", Verdict::NotWholeBlocks},
        {"a block lost", whole.substr(16), Verdict::Whole},
        {"a zero byte, then more text", cipherOf("ab\0cd"s), Verdict::DataAfterEnd},
        {"a block of zero bytes, then a block of text", cipherOf(std::string(8, '\0') + "text"),
         Verdict::DataAfterEnd},
        {"zero bytes only", cipherOf(std::string(16, '\0')), Verdict::Whole},
    };
    for (const auto& c : cases) {
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", piece size " + std::to_string(pieceSize));
            const Decrypted decrypted = DecryptInPieces(c.hex, key, pieceSize);
            ASSERT_FALSE(decrypted.bad);
            EXPECT_EQ(static_cast<int>(decrypted.verdict), static_cast<int>(c.verdict));
        }
    }
}

TEST(ExchangeFormat, DecryptorNamesTheFirstBadByte) {
    const struct {
        const char* name;
        std::string hex;
        std::uint64_t offset;
        unsigned char value;
    } cases[] = {
        {"letter beyond F", "0123456789ABCDEFG", 16, 'G'},
        {"after white space", "01 23\n45x7", 8, 'x'},
        {"low digit of a pair", "0Z", 1, 'Z'},
        {"byte above 127", "AB\xEF\xBC\x91", 2, 0xEF},
        {"NUL", "AB\0"s, 2, 0},
    };
    for (const auto& c : cases) {
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", piece size " + std::to_string(pieceSize));
            const Decrypted decrypted = DecryptInPieces(c.hex, "k", pieceSize);
            ASSERT_TRUE(decrypted.bad);
            EXPECT_EQ(decrypted.bad->offset, c.offset);
            EXPECT_EQ(decrypted.bad->value, c.value);
        }
    }
}

TEST(ExchangeFormat, TextCheckTakesCodePageTextAndNothingElse) {
    const struct {
        const char* name;
        std::string bytes;
        bool text;
    } cases[] = {
        {"empty", "", true},
        {"ASCII with tab, CR LF and a lone CR", "a\tb\r\nc\rd", true},
        {"Chinese, euro and byte FF", CodePage::Encode("请输入预加密的信息.€") + "\xFF", true},
        {"an emoji in its four-byte form", CodePage::Encode("😀"), true},
        {"U+FFFD in its four-byte form", "\x84\x31\xA4\x37", true},
        {"a four-byte BMP character the code page lacks", CodePage::Encode("\xE2\x82\xAD"), true},
        {"a control byte", "ab\x01", false},
        {"escape", "\x1B[2J", false},
        {"DEL", "a\x7F", false},
        {"a lead byte before ASCII", "\x81 A", false},
        {"a lead byte at the end", "A\xD6", false},
        {"a four-byte code with a bad fourth byte", "\x81\x30\x81 ", false},
        {"a four-byte code that carries no character", "\x84\x31\xA5\x30", false},
        {"a four-byte code beyond U+10FFFF", "\xE3\x32\x9A\x36", false},
        {"a four-byte code cut short", "\x81\x30\x81", false},
    };
    for (const auto& c : cases) {
        for (const std::size_t pieceSize :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}}) {
            SCOPED_TRACE(std::string(c.name) + " " + Hex(c.bytes) + ", piece size " +
                         std::to_string(pieceSize));
            EXPECT_EQ(CheckInPieces(c.bytes, pieceSize), c.text);
        }
    }
}

// Whatever the engine form, the whole-block functions agree with the text layer, so batches
// handed to other threads give the same cipher text.
TEST(ExchangeFormat, WholeBlockFunctionsAgreeWithTheTextLayer) {
    auto generator = TestSupport::SeededGenerator("WholeBlockFunctionsAgreeWithTheTextLayer");
    std::vector<std::uint8_t> blocks(8 * 1500);
    for (auto& byte : blocks) byte = static_cast<std::uint8_t>(generator());
    const std::string_view asText(reinterpret_cast<const char*>(blocks.data()), blocks.size());
    const ExchangeFormat::DesKey key = Unit_DESCrypt::FoldPassword("batch key");
    std::string hex(2 * blocks.size(), '\0');
    ExchangeFormat::EncipherBlocksToHex(key, blocks, hex);
    ASSERT_EQ(hex, Unit_DESCrypt::EncryptTextToHex(asText, "batch key"));
    std::vector<std::uint8_t> back(blocks.size());
    ASSERT_TRUE(Unit_DESCrypt::DecodeHex(hex, back).ok);
    ExchangeFormat::DecipherBlocks(key, back);
    EXPECT_TRUE(back == blocks);
}
