// The byte rules of Encrypt and Decrypt: trimming a text area's code-page bytes, and reading pasted
// cipher text that a chat window has wrapped or padded.

#include "AreaText.h"

#include "Unit_DESCrypt.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Spells each byte as two digits and a blank, so a failed comparison shows control and GBK bytes
// legibly: "\xC7\xEB" becomes "C7 EB ".
std::string Hex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char byte : bytes) {
        // Where char is signed, 0xC7 is negative, and shifting it unconverted would index before
        // the start of Digits.
        const auto value = static_cast<unsigned char>(byte);
        hex += Digits[value >> 4];
        hex += Digits[value & 0xF];
        hex += ' ';
    }
    return hex;
}

struct ByteCase {
    const char* name;
    std::string_view input;
    std::string_view expected;
};

// The limit holds for unsigned values: 0x20 goes while 0x7F and 0xA1 stay, although 0xA1 is
// negative as a signed char.
TEST(AreaTextTrim, DropsOnlyBytesUpTo32AtBothEnds) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length, so a NUL doesn't end the input. Literals are split
    // after some escapes because \x takes every hex digit that follows, and "abc" are hex digits.
    const ByteCase cases[] = {
        {"empty", ""sv, ""sv},
        {"blanks and line breaks only", " \t\r\n \r\n"sv, ""sv},
        {"blanks around a word", "  abc \r\n"sv, "abc"sv},
        {"inner blanks stay", " a b\r\nc "sv, "a b\r\nc"sv},
        {"every control byte and NUL", "\x00\x01\x1F abc\x20\x0B"sv, "abc"sv},
        {"DEL is no control byte here", "\x7F" "abc\x7F"sv, "\x7F" "abc\x7F"sv},
        {"GBK ideographic space is a character", "\xA1\xA1" "abc\xA1\xA1"sv,
         "\xA1\xA1" "abc\xA1\xA1"sv},
        {"double-byte character at the end is kept whole", "\xC7\xEB\r\n"sv, "\xC7\xEB"sv},
    };
    for (const ByteCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Hex(AreaText::Trim(row.input)), Hex(row.expected));
    }
}

// Unlike Trim, this keeps NUL and vertical tab even at the ends, so the decrypt test below can
// expect a refusal for them.
TEST(AreaTextDropWhiteSpace, DropsBlankTabCrLfAnywhereAndNothingElse) {
    using namespace std::string_view_literals;
    const ByteCase cases[] = {
        {"clean hex", "0123ABCDEF"sv, "0123ABCDEF"sv},
        {"trailing line break", "0123ABCD\r\n"sv, "0123ABCD"sv},
        {"blanks and tabs inside", " 01 23\tAB  CD "sv, "0123ABCD"sv},
        {"lines wrapped by a chat window", "0123\r\nABCD\nEF\r\n"sv, "0123ABCDEF"sv},
        {"vertical tab and form feed stay", "01\x0B" "23\x0C"sv, "01\x0B" "23\x0C"sv},
        {"NUL stays", "01\x00" "23"sv, "01\x00" "23"sv},
        {"ideographic space stays", "01\xA1\xA1" "23"sv, "01\xA1\xA1" "23"sv},
    };
    for (const ByteCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Hex(AreaText::DropWhiteSpace(row.input)), Hex(row.expected));
    }
}

TEST(AreaTextDecryptPastedHex, ReadsWhiteSpacedHexAndRefusesAnythingElse) {
    const std::string_view message = "\xC7\xEB\r\nmessage of two lines";
    const std::string_view password = "580";
    const std::string hex = Unit_DESCrypt::EncryptTextToHex(message, password);
    // 2 GBK bytes, CR LF and 20 letters and blanks make 24 bytes, hence 48 digits. The rows below
    // cut at 16 and 32, and substr throws when its start lies past the end.
    ASSERT_EQ(hex.size(), 48U);

    // Owns the pasted text, since most rows build it from temporaries that a view would outlive.
    struct PasteCase {
        const char* name;
        std::string pasted;
        std::string_view expected;
    };
    // The G replaces a digit, so the length stays 48 and only the digit itself can cause the
    // refusal.
    const PasteCase cases[] = {
        {"as copied", hex, message},
        {"trailing line break", hex + "\r\n", message},
        {"trailing blank", hex + " ", message},
        {"leading tab", "\t" + hex, message},
        {"wrapped every 16 digits", hex.substr(0, 16) + "\n" + hex.substr(16, 16) + "\r\n" +
                                        hex.substr(32), message},
        {"groups of four", hex.substr(0, 4) + " " + hex.substr(4, 4) + "  " + hex.substr(8),
         message},
        {"a letter beyond F", hex.substr(0, 10) + "G" + hex.substr(11), ""},
        {"a comma", hex + ",", ""},
        {"a vertical tab", hex + "\x0B", ""},
        {"an ideographic space", hex + "\xA1\xA1", ""},
        {"white space only", " \r\n\t", ""},
    };
    for (const PasteCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A refusal and a paste of white space alone both come back as empty text.
        EXPECT_EQ(Hex(AreaText::DecryptPastedHex(row.pasted, password)), Hex(row.expected));
    }
}

}  // namespace
