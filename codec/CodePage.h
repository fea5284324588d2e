#pragma once
// The one door between Unicode text and the bytes the cipher works on: Windows code page 936
// (GBK) as Windows itself writes it, which partners' copies speak, extended by GB18030 so that
// nothing Windows cannot write is lost between two copies of Quillmere.
// Unicode text is UTF-8 here; line breaks are LF in Unicode text and CR LF in code-page bytes.
//
// Every character code page 936 has gets exactly Windows' bytes: ASCII as itself, the euro sign
// as the single byte 0x80, U+F8F5 as 0xFF, private-use characters on Windows' codes. A character
// the code page lacks but Windows writes as a look-alike (its best fit) gets the look-alike's
// code, as Windows writes it: U+00A5 YEN SIGN as A3 A4 (FULLWIDTH YEN SIGN), U+00B2 SUPERSCRIPT
// TWO as "2"; that code reads back as the look-alike. On the 81 codes where GB18030 has a real
// character and Windows only a private-use one, whose glyph Windows' Chinese fonts draw as that
// character (U+2E81 on FE 50), the real character is written and read. Those private-use
// characters and every other character, emoji and CJK extensions included, take their GB18030
// four-byte form (U+1F600 is 94 39 FC 36), so every character but the best-fit ones reads back
// as itself.
//
// The tables are constant data built into the program: nothing here needs a converter of the
// system, and nothing throws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CodePage {

// UTF-8 text to code-page bytes. LF becomes CR LF; a CR LF pair stays as it is, and so does a CR
// on its own. Each maximal ill-formed UTF-8 subsequence (a stray continuation byte, a truncated
// sequence, an overlong form, a surrogate, a value beyond U+10FFFF) is taken as U+FFFD and
// written in its four-byte form 84 31 A4 37; the rest of the text is unaffected.
std::string Encode(std::string_view utf8);

// Code-page bytes to UTF-8 text. CR LF becomes LF; a CR on its own stays a CR. A byte that
// cannot begin a character, or a lead byte the next bytes do not complete, becomes U+FFFD and
// decoding goes on with the following byte; a well-formed four-byte code that carries no
// character becomes one U+FFFD.
std::string Decode(std::string_view bytes);

// A leading UTF-8 byte-order mark (EF BB BF), which editors on Windows write at the start of a
// file, is no part of the text a file holds.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The text without its leading byte-order mark, if it has one; a mark further on stays.
std::string_view WithoutByteOrderMark(std::string_view utf8);

// Where a UTF-8 text can be cut at or after at so that its two parts, the first encoded to its
// Finish and the second by an encoder that keeps a leading mark, give the bytes and the faults
// of the whole: the start of the encoder's first unit (a character, a CR LF pair, an ill-formed
// sequence) from at on. It looks at most three bytes before and after at, so utf8 may be a
// window of the text that reaches that far on each side of at, or to the text's own ends.
std::size_t CutPointAtOrAfter(std::string_view utf8, std::size_t at);

enum class LeadingByteOrderMark { Keep, Drop };

// A control character of a text and the offset of its first byte.
struct ControlCharacterAt {
    std::uint64_t offset;
    char32_t codePoint;
};

// What the encoder met in a UTF-8 text that the code page's text cannot carry back as it was: the
// first of each kind, at the offset of its first byte counted over the whole text as fed, a
// leading byte-order mark included.
struct TextFaults {
    std::optional<std::uint64_t> firstZeroByte;
    // The first byte of an ill-formed sequence, which is written as U+FFFD.
    std::optional<std::uint64_t> firstNonUtf8Byte;
    // C0 but tab, LF and CR; DEL; C1 (U+0080..U+009F). A zero byte is firstZeroByte.
    std::optional<ControlCharacterAt> firstControlCharacter;
};

// The bytes of a unit that the end of a piece cut, which the streams below hold for the next
// piece, and where the first byte not yet converted stands in the input.
struct HeldUnit {
    std::array<char, 8> bytes{};
    std::size_t size = 0;
    std::uint64_t position = 0;
};

// Encode for a text that arrives in pieces of any size: the pieces fed in order, followed by
// Finish, give exactly the bytes Encode gives for the whole text. A piece may end inside a
// UTF-8 sequence or between CR and LF; those bytes are held until the next piece or Finish.
class StreamEncoder {
public:
    StreamEncoder() = default;
    // With Drop, each text goes in as WithoutByteOrderMark of it, however its pieces are cut.
    explicit StreamEncoder(LeadingByteOrderMark mark)
        : dropMark_(mark == LeadingByteOrderMark::Drop) {}

    // The most bytes one Feed of inputSize bytes, or Finish (inputSize 0), writes.
    static constexpr std::size_t MaxOutputSize(std::size_t inputSize) {
        return 4 * (inputSize + 3);
    }

    // Writes the bytes of the piece's complete characters to output, which has room for
    // MaxOutputSize(utf8.size()), and returns the end of what it wrote.
    char* Feed(std::string_view utf8, char* output);

    // Writes what the last piece left incomplete, as the end of the text, and returns the end of
    // what it wrote. The encoder is then ready for a new text.
    char* Finish(char* output);

    // The faults of the text so far: the pieces fed since the last Finish, or up to and with it
    // until the next Feed begins a new text.
    const TextFaults& Faults() const { return faults_; }

private:
    // Passes the bytes held as the start of a possible mark on as text.
    char* PassOnMarkStart(char* output);

    HeldUnit held_;
    TextFaults faults_;
    bool ended_ = false;
    bool dropMark_ = false;
    bool atTextStart_ = true;
    std::size_t markBytesSeen_ = 0;  // the start of the text so far, all of it a prefix of the mark
};

// Whether code-page bytes read as a text a person wrote: every byte sequence forms a character of
// the code page (or one of the four-byte codes the codec writes for characters it lacks), and no
// control character other than tab, CR and LF occurs. Deciphering under a wrong key almost always
// gives something else. Control characters are C0 (bytes below 32), DEL and C1 (U+0080 to
// U+009F, which only four-byte codes carry): a terminal acts on any of them, U+009B as the start
// of an escape sequence.
enum class TextFault {
    None,
    NotText,           // a byte sequence that forms no character, or a text cut inside one
    ControlCharacter,  // a control character other than tab, CR and LF
};

// Whether code-page bytes can be cut before bytes[at] (0 < at < size) so that the part before,
// decoded to its Finish, and the part after, by a decoder of its own, give the text and the first
// fault of the whole: bytes[at] is no byte that a two- or four-byte code holds after its first
// (it is below 0x30, 0x3A..0x3F, 0x7F or 0xFF), nor the LF of a CR LF pair. A trail byte can be
// almost any byte, so no other place is sure without reading from the text's start.
constexpr bool IsDecoderCut(std::string_view bytes, std::size_t at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    const bool heldByNoCode =
        byte < 0x30 || (byte >= 0x3A && byte < 0x40) || byte == 0x7F || byte == 0xFF;
    return heldByNoCode && !(byte == '\n' && bytes[at - 1] == '\r');
}

// The first fault of a text and the offset of the first byte of its character.
struct DecodeFault {
    TextFault kind = TextFault::None;
    std::uint64_t offset = 0;
};

// Decode for bytes that arrive in pieces of any size, in the same way as StreamEncoder: a piece
// may end inside a two- or four-byte code or between CR and LF. The decoder judges the text in
// the same pass (TextFault); with stopAtFault it writes nothing from the first faulty character
// on, in this call and every later one.
class StreamDecoder {
public:
    // The most bytes one Feed of inputSize bytes, or Finish (inputSize 0), writes.
    static constexpr std::size_t MaxOutputSize(std::size_t inputSize) {
        return 3 * (inputSize + 3);
    }

    // Writes the UTF-8 of the piece's complete characters to output, which has room for
    // MaxOutputSize(bytes.size()), and returns the end of what it wrote.
    char* Feed(std::string_view bytes, char* output, bool stopAtFault = false);

    // Writes what the last piece left incomplete, as the end of the text (a character it cuts
    // is NotText), and returns the end of what it wrote. The decoder is then ready for new bytes.
    char* Finish(char* output, bool stopAtFault = false);

    // The first fault of the bytes so far, its offset counted over everything fed.
    const DecodeFault& Fault() const { return fault_; }

private:
    HeldUnit held_;
    DecodeFault fault_;
};

}  // namespace CodePage
