// Whether deciphered code-page bytes read as text, and where they first do not, as the decoder
// finds it in the pass that converts them, however the bytes are cut into pieces.

#include "CodePage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using CodePage::TextFault;
using TestSupport::Hex;

namespace {

// The fault gives a kind and an offset; the offset counts code-page bytes from the start of the
// whole input, not of the piece in which the fault showed.
struct Checked {
    CodePage::DecodeFault fault;
    std::string text;  // what the decoder wrote, stopping at the fault
};

// Writes all pieces into one buffer, with end running on from call to call. pieceSize must not be
// 0, or the loop would not advance.
Checked DecodeInPieces(std::string_view bytes, std::size_t pieceSize) {
    CodePage::StreamDecoder decoder;
    std::string text(CodePage::StreamDecoder::MaxOutputSize(bytes.size()) + 64, '\0');
    char* end = text.data();
    // Feeding goes on after a fault, so the decoder has to remember it and write nothing more;
    // substr shortens the last piece.
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
        end = decoder.Feed(bytes.substr(at, pieceSize), end, true);
    // A code cut off by the end of the input, such as 41 D6, can only be recognised as a fault
    // here.
    end = decoder.Finish(end, true);
    text.resize(static_cast<std::size_t>(end - text.data()));
    return {decoder.Fault(), text};
}

}  // namespace

TEST(TextCheck, TheDecoderTakesCodePageTextAndNamesTheFirstFault) {
    // The offset names the first byte of the character, not the byte that gave it away: in 41 42
    // 81 30 81 30 the control U+0080 is known at the sixth byte but reported at 2. A genuine
    // U+FFFD, 8431A437, is text, so the decoder cannot judge by its own output.
    const struct {
        const char* name;
        std::string bytes;
        TextFault fault;
        std::size_t faultAt;  // the first byte of the faulty character
    } cases[] = {
        {"empty", "", TextFault::None, 0},
        {"ASCII with tab, CR LF and a lone CR", "a\tb\r\nc\rd", TextFault::None, 0},
        {"Chinese, euro and byte FF", CodePage::Encode("请输入预加密的信息.€") + "\xFF",
         TextFault::None, 0},
        {"an emoji in its four-byte form", CodePage::Encode("😀"), TextFault::None, 0},
        {"U+FFFD in its four-byte form", "\x84\x31\xA4\x37", TextFault::None, 0},
        {"a four-byte BMP character the code page lacks", CodePage::Encode("\xE2\x82\xAD"),
         TextFault::None, 0},
        {"a long run of printable ASCII", std::string(40, 'x') + "\x01",
         TextFault::ControlCharacter, 40},
        {"a control byte", "ab\x01", TextFault::ControlCharacter, 2},
        {"escape", "\x1B[2J", TextFault::ControlCharacter, 0},
        {"DEL", "a\x7F", TextFault::ControlCharacter, 1},
        {"C1 control U+009B in its four-byte form", "A" + CodePage::Encode("\xC2\x9B") + "[31m",
         TextFault::ControlCharacter, 1},
        {"C1 control U+0080", "AB\x81\x30\x81\x30", TextFault::ControlCharacter, 2},
        {"U+00A0 just past C1 is text", CodePage::Encode("\xC2\xA0"), TextFault::None, 0},
        {"a lead byte before ASCII", "\x81 A", TextFault::NotText, 0},
        {"a lead byte at the end", "A\xD6", TextFault::NotText, 1},
        {"a four-byte code with a bad fourth byte", "\x81\x30\x81 ", TextFault::NotText, 0},
        {"a four-byte code that carries no character", "\x84\x31\xA5\x30", TextFault::NotText, 0},
        {"a four-byte code beyond U+10FFFF", "\xE3\x32\x9A\x36", TextFault::NotText, 0},
        {"a four-byte code cut short", "\x81\x30\x81", TextFault::NotText, 0},
        {"control byte before a bad code", "a\x02\x81 ", TextFault::ControlCharacter, 1},
    };
    for (const auto& c : cases) {
        // Size 1 cuts every multi-byte code at each byte, while 64 exceeds the longest case, 41
        // bytes, and so feeds it whole.
        for (const std::size_t pieceSize :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}}) {
            SCOPED_TRACE(std::string(c.name) + " " + Hex(c.bytes) + ", piece size " +
                         std::to_string(pieceSize));
            const Checked checked = DecodeInPieces(c.bytes, pieceSize);
            EXPECT_EQ(static_cast<int>(checked.fault.kind), static_cast<int>(c.fault));
            // Stopping at the fault, the decoder writes exactly the text before its character.
            if (c.fault == TextFault::None) {
                EXPECT_EQ(checked.text, CodePage::Decode(c.bytes));
            } else {
                // Checked for faults only; without one the offset in the table has no meaning.
                EXPECT_EQ(checked.fault.offset, c.faultAt);
                EXPECT_EQ(checked.text, CodePage::Decode(c.bytes.substr(0, c.faultAt)));
            }
        }
    }
}
