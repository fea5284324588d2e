// Whether deciphered code-page bytes read as text, and where they first do not, however the bytes
// are cut into pieces.

#include "TextCheck.h"

#include "CodePage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using CodePage::TextFault;
using TestSupport::Hex;

namespace {

struct Checked {
    TextFault fault;
    std::size_t clean;  // bytes passed before the fault, over all pieces
};

Checked CheckInPieces(std::string_view bytes, std::size_t pieceSize) {
    CodePage::TextCheck check;
    std::size_t clean = 0;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
        clean += check.Feed(bytes.substr(at, pieceSize));
    return {check.Finish(), clean};
}

}  // namespace

TEST(TextCheck, TakesCodePageTextAndNamesTheFirstFault) {
    const struct {
        const char* name;
        std::string bytes;
        TextFault fault;
        // The bytes passed: up to where the faulty code begins; a code that the end cuts short
        // is passed and found only at the end.
        std::size_t faultAt;
    } cases[] = {
        {"empty", "", TextFault::None, 0},
        {"ASCII with tab, CR LF and a lone CR", "a\tb\r\nc\rd", TextFault::None, 8},
        {"Chinese, euro and byte FF", CodePage::Encode("请输入预加密的信息.€") + "\xFF",
         TextFault::None, 21},
        {"an emoji in its four-byte form", CodePage::Encode("😀"), TextFault::None, 4},
        {"U+FFFD in its four-byte form", "\x84\x31\xA4\x37", TextFault::None, 4},
        {"a four-byte BMP character the code page lacks", CodePage::Encode("\xE2\x82\xAD"),
         TextFault::None, 4},
        {"a control byte", "ab\x01", TextFault::ControlCharacter, 2},
        {"escape", "\x1B[2J", TextFault::ControlCharacter, 0},
        {"DEL", "a\x7F", TextFault::ControlCharacter, 1},
        {"C1 control U+009B in its four-byte form", "A" + CodePage::Encode("\xC2\x9B") + "[31m",
         TextFault::ControlCharacter, 1},
        {"C1 control U+0080", "AB\x81\x30\x81\x30", TextFault::ControlCharacter, 2},
        {"U+00A0 just past C1 is text", CodePage::Encode("\xC2\xA0"), TextFault::None, 4},
        {"a lead byte before ASCII", "\x81 A", TextFault::NotText, 0},
        {"a lead byte at the end", "A\xD6", TextFault::NotText, 2},
        {"a four-byte code with a bad fourth byte", "\x81\x30\x81 ", TextFault::NotText, 0},
        {"a four-byte code that carries no character", "\x84\x31\xA5\x30", TextFault::NotText, 0},
        {"a four-byte code beyond U+10FFFF", "\xE3\x32\x9A\x36", TextFault::NotText, 0},
        {"a four-byte code cut short", "\x81\x30\x81", TextFault::NotText, 3},
        {"control byte before a bad code", "a\x02\x81 ", TextFault::ControlCharacter, 1},
    };
    for (const auto& c : cases) {
        for (const std::size_t pieceSize :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}}) {
            SCOPED_TRACE(std::string(c.name) + " " + Hex(c.bytes) + ", piece size " +
                         std::to_string(pieceSize));
            const Checked checked = CheckInPieces(c.bytes, pieceSize);
            EXPECT_EQ(static_cast<int>(checked.fault), static_cast<int>(c.fault));
            // The start of a faulty code that a piece's end cut is passed before the fault shows,
            // at most three bytes; a decoder holds such bytes until their code is complete.
            if (c.fault == TextFault::None || pieceSize == 64)
                EXPECT_EQ(checked.clean, c.faultAt);
            else
                EXPECT_LE(checked.clean, c.faultAt + 3);
        }
    }
}
