// Conversion between UTF-8 and the code page, whole or in pieces.
//
// Both directions walk the input unit by unit (an ASCII byte, a CR LF pair, one UTF-8 sequence
// or one code-page code) and look at nothing beyond the unit, so a text cut into pieces converts
// exactly as the whole does once the few bytes of a unit cut at a piece's end are held back and
// joined to the next piece. Runs of plain ASCII are copied eight bytes at a time.

#include "CodePage.h"

#include "CodePageTables.h"

#include <optional>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace CodePage {
namespace {

constexpr std::uint32_t Euro = 0x20AC;
constexpr std::uint32_t ByteFFCharacter = 0xF8F5;

constexpr std::uint64_t EveryByte(std::uint8_t value) {
    return 0x0101010101010101ULL * value;
}

// True when the eight bytes at input are printable ASCII (0x20..0x7E): no line break, and nothing
// the encoder must note as a fault. Below 0x80 a byte plus 0x60 reaches the high bit exactly from
// 0x20 on, and plus 0x01 exactly at 0x7F, and neither sum carries into the next byte.
inline bool IsPrintableAsciiWord(const unsigned char* input) {
    std::uint64_t word;
    std::memcpy(&word, input, sizeof word);
    const std::uint64_t high = EveryByte(0x80);
    return (word & high) == 0 && ((word + EveryByte(0x60)) & high) == high &&
           ((word + EveryByte(0x01)) & high) == 0;
}

constexpr bool IsControlByte(unsigned byte) {
    return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
}

// Notes the first of each fault the encoder meets, at offset base + at.
struct FaultNotes {
    TextFaults& faults;
    std::uint64_t base;

    void NotUtf8(std::size_t at) const {
        if (!faults.firstNonUtf8Byte) faults.firstNonUtf8Byte = base + at;
    }
    void Control(std::size_t at, char32_t character) const {
        if (character == 0) {
            if (!faults.firstZeroByte) faults.firstZeroByte = base + at;
        } else if (!faults.firstControlCharacter) {
            faults.firstControlCharacter = ControlCharacterAt{base + at, character};
        }
    }
};

inline char* PutByte(unsigned value, char* output) {
    *output = static_cast<char>(static_cast<unsigned char>(value));
    return output + 1;
}

inline char* PutFourByteForm(std::uint32_t index, char* output) {
    const std::uint32_t bytes = FourByteForm(index);
    for (int shift = 24; shift >= 0; shift -= 8) output = PutByte(bytes >> shift & 0xFF, output);
    return output;
}

// The code-page bytes of a character from U+0080 on.
inline char* PutCodePageBytes(const Tables& tables, std::uint32_t character, char* output) {
    if (character >= 0x10000)
        return PutFourByteForm(character - 0x10000 + FourByteSupplementaryStart, output);
    const std::uint32_t shortForm = tables.shortForm[character];
    if (shortForm > 0xFF) {
        output = PutByte(shortForm >> 8, output);
        return PutByte(shortForm & 0xFF, output);
    }
    if (shortForm != 0) return PutByte(shortForm, output);
    return PutFourByteForm(tables.fourByteIndex[character], output);
}

inline char* PutUtf8(std::uint32_t character, char* output) {
    if (character < 0x80) return PutByte(character, output);
    if (character < 0x800) {
        output = PutByte(0xC0 | character >> 6, output);
    } else if (character < 0x10000) {
        output = PutByte(0xE0 | character >> 12, output);
        output = PutByte(0x80 | (character >> 6 & 0x3F), output);
    } else {
        output = PutByte(0xF0 | character >> 18, output);
        output = PutByte(0x80 | (character >> 12 & 0x3F), output);
        output = PutByte(0x80 | (character >> 6 & 0x3F), output);
    }
    return PutByte(0x80 | (character & 0x3F), output);
}

// What a UTF-8 lead byte announces: the sequence length (0: no lead byte) and the range the
// second byte must fall in to keep the sequence shortest-form, below U+110000 and off the
// surrogates. Later bytes are always 0x80..0xBF.
struct Utf8Lead {
    unsigned length;
    unsigned secondLow;
    unsigned secondHigh;
};

constexpr Utf8Lead Utf8LeadOf(unsigned byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
    if (byte == 0xE0) return {3, 0xA0, 0xBF};
    if (byte == 0xED) return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
    if (byte == 0xF0) return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
    if (byte == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// A lead byte of a three-byte sequence that takes any continuation bytes: E1..EC and EE..EF,
// U+1000..U+FFFF without the surrogates.
constexpr bool IsAnyContinuationThreeByteLead(unsigned byte) {
    return byte - 0xE1 < 0x0F && byte != 0xED;
}

// The run of CJK text that follows a CJK character: three-byte sequences whose code-page form is
// two bytes, in a loop of its own with one test for the sequence and one for its form. Advances i
// past the run and returns the end of the output.
inline char* EncodeTwoByteRun(const Tables& tables, const unsigned char* input, std::size_t size,
                              std::size_t& i, char* output) {
    while (i + 3 <= size) {
        const unsigned lead = input[i];
        const unsigned second = input[i + 1];
        const unsigned third = input[i + 2];
        if (!IsAnyContinuationThreeByteLead(lead) || ((second & third) & 0xC0) != 0x80 ||
            ((second | third) & 0x40) != 0)
            break;
        const std::uint32_t shortForm =
            tables.shortForm[(lead & 0x0F) << 12 | (second & 0x3F) << 6 | (third & 0x3F)];
        if (shortForm <= 0xFF) break;
        output[0] = static_cast<char>(shortForm >> 8);
        output[1] = static_cast<char>(shortForm & 0xFF);
        output += 2;
        i += 3;
    }
    return output;
}

// The two converters share one contract: convert the units of input[0, size) and return how
// many bytes they used, advancing output. When atEnd is false they stop before a last unit that
// more bytes could still complete (at most three bytes); when atEnd is true they use everything.

// The encoder also notes, at the offset of each unit's first byte, the first ill-formed sequence,
// zero byte and control character: the check costs nothing on runs of printable ASCII, which
// leave the word loop only at a byte that needs a look anyway.
std::size_t EncodeUnits(const Tables& tables, const unsigned char* input, std::size_t size,
                        bool atEnd, char*& outputEnd, const FaultNotes& notes) {
    char* output = outputEnd;  // a local, which the bytes written cannot alias
    std::size_t i = 0;
    while (i < size) {
        while (i + 8 <= size && IsPrintableAsciiWord(input + i)) {
            std::memcpy(output, input + i, 8);
            output += 8;
            i += 8;
        }
        if (i == size) break;
        const unsigned byte = input[i];
        if (byte < 0x80) {
            if (byte == '\r') {
                if (i + 1 == size && !atEnd) break;
                output = PutByte('\r', output);
                ++i;
                if (i < size && input[i] == '\n') {
                    output = PutByte('\n', output);
                    ++i;
                }
            } else if (byte == '\n') {
                output = PutByte('\r', output);
                output = PutByte('\n', output);
                ++i;
            } else {
                if (IsControlByte(byte)) notes.Control(i, byte);
                output = PutByte(byte, output);
                ++i;
            }
            continue;
        }
        // Most CJK characters: a three-byte sequence whose lead byte allows any continuation.
        if (IsAnyContinuationThreeByteLead(byte) && i + 2 < size && (input[i + 1] & 0xC0) == 0x80 &&
            (input[i + 2] & 0xC0) == 0x80) {
            output = PutCodePageBytes(
                tables, (byte & 0x0F) << 12 | (input[i + 1] & 0x3FU) << 6 | (input[i + 2] & 0x3FU),
                output);
            i += 3;
            output = EncodeTwoByteRun(tables, input, size, i, output);
            continue;
        }
        const Utf8Lead lead = Utf8LeadOf(byte);
        std::uint32_t character = byte & (0x7FU >> lead.length);
        std::size_t length = 1;
        for (; length < lead.length && i + length < size; ++length) {
            const unsigned next = input[i + length];
            const unsigned low = length == 1 ? lead.secondLow : 0x80;
            const unsigned high = length == 1 ? lead.secondHigh : 0xBF;
            if (next < low || next > high) break;
            character = character << 6 | (next & 0x3F);
        }
        if (lead.length != 0 && length == lead.length) {
            if (character <= 0x9F) notes.Control(i, character);  // C1, U+0080..U+009F
            output = PutCodePageBytes(tables, character, output);
        } else {
            if (lead.length != 0 && i + length == size && !atEnd) break;
            notes.NotUtf8(i);
            output = PutCodePageBytes(tables, ReplacementCharacter, output);
        }
        i += length;
    }
    outputEnd = output;
    return i;
}

// Notes the first fault the decoder meets, at offset base + at. With stop, the decoder writes
// nothing from the faulty character on.
struct DecodeNotes {
    DecodeFault& fault;
    std::uint64_t base;
    bool stop;

    // True when the decoder is to stop here.
    bool Fault(TextFault kind, std::size_t at) const {
        if (fault.kind == TextFault::None) fault = {kind, base + at};
        return stop;
    }
};

// Whether a well-formed four-byte code carries text: a character the codec writes in four bytes
// (a BMP one the code page lacks, U+FFFD itself included, or one of the supplementary planes),
// not a C1 control among them.
TextFault FourByteCodeFault(const Tables& tables, std::uint32_t index,
                            const std::optional<std::uint32_t>& character) {
    if (!character) return TextFault::NotText;
    // A BMP index whose character has a shorter form carries U+FFFD in the table.
    if (*character == ReplacementCharacter && index != tables.fourByteIndex[ReplacementCharacter] &&
        index < FourByteBmpCount)
        return TextFault::NotText;
    return *character >= 0x80 && *character <= 0x9F ? TextFault::ControlCharacter : TextFault::None;
}

// The decoder also judges the text as it converts, as the comment on TextFault says; runs of
// printable ASCII need no look.
std::size_t DecodeUnits(const Tables& tables, const unsigned char* input, std::size_t size,
                        bool atEnd, char*& outputEnd, const DecodeNotes& notes) {
    char* output = outputEnd;  // a local, which the bytes written cannot alias
    std::size_t i = 0;
    const auto fault = [&](TextFault kind) {
        if (!notes.Fault(kind, i)) return false;
        outputEnd = output;
        return true;
    };
    while (i < size) {
        while (i + 8 <= size && IsPrintableAsciiWord(input + i)) {
            std::memcpy(output, input + i, 8);
            output += 8;
            i += 8;
        }
        if (i == size) break;
        const unsigned byte = input[i];
        if (byte < 0x80) {
            if (byte == '\r') {
                if (i + 1 == size && !atEnd) break;
                if (i + 1 < size && input[i + 1] == '\n') {
                    output = PutByte('\n', output);
                    i += 2;
                    continue;
                }
            }
            if (IsControlByte(byte) && fault(TextFault::ControlCharacter)) return size;
            output = PutByte(byte, output);
            ++i;
            continue;
        }
        if (byte == 0x80 || byte == 0xFF) {
            output = PutUtf8(byte == 0x80 ? Euro : ByteFFCharacter, output);
            ++i;
            continue;
        }
        // A lead byte, then a trail byte: the usual two-byte code.
        if (i + 1 < size && IsTrail(input[i + 1])) {
            output = PutUtf8(
                tables
                    .twoByteCharacter[TwoByteIndex(static_cast<std::uint8_t>(byte), input[i + 1])],
                output);
            i += 2;
            continue;
        }
        // Otherwise a four-byte code, or a lead byte that begins no code and stands for U+FFFD.
        const std::size_t available = std::min<std::size_t>(size - i, 4);
        std::uint32_t character = ReplacementCharacter;
        std::size_t length = 1;
        TextFault kind = TextFault::NotText;
        if (available >= 2 && IsFourByteDigit(input[i + 1])) {
            const bool thirdFits = available < 3 || IsLead(input[i + 2]);
            const bool fourthFits = available < 4 || IsFourByteDigit(input[i + 3]);
            if (thirdFits && fourthFits && available < 4) {
                if (!atEnd) break;
            } else if (thirdFits && fourthFits) {
                const std::uint32_t index = FourByteIndex(input + i);
                const std::optional<std::uint32_t> carried = FourByteCharacter(tables, index);
                character = carried.value_or(ReplacementCharacter);
                kind = FourByteCodeFault(tables, index, carried);
                length = 4;
            }
        } else if (available < 2 && !atEnd) {
            break;
        }
        if (kind != TextFault::None && fault(kind)) return size;
        output = PutUtf8(character, output);
        i += length;
    }
    outputEnd = output;
    return i;
}

template <typename Converter>
char* FeedPiece(HeldUnit& held, std::string_view piece, char* output, Converter convert) {
    if (piece.empty()) return output;
    std::size_t start = 0;
    if (held.size > 0) {
        const std::size_t taken = std::min(piece.size(), held.bytes.size() - held.size);
        std::memcpy(held.bytes.data() + held.size, piece.data(), taken);
        const std::size_t joinedSize = held.size + taken;
        const std::size_t used = convert(reinterpret_cast<const unsigned char*>(held.bytes.data()),
                                         joinedSize, false, output, held.position);
        held.position += used;
        if (used < held.size) {
            // The held unit is still incomplete, so the whole piece went into it.
            std::memmove(held.bytes.data(), held.bytes.data() + used, joinedSize - used);
            held.size = joinedSize - used;
            return output;
        }
        start = used - held.size;
        held.size = 0;
    }
    const auto* rest = reinterpret_cast<const unsigned char*>(piece.data()) + start;
    const std::size_t restSize = piece.size() - start;
    const std::size_t used = convert(rest, restSize, false, output, held.position);
    held.position += used;
    held.size = restSize - used;
    std::memcpy(held.bytes.data(), rest + used, held.size);
    return output;
}

template <typename Converter>
char* FinishPieces(HeldUnit& held, char* output, Converter convert) {
    convert(reinterpret_cast<const unsigned char*>(held.bytes.data()), held.size, true, output,
            held.position);
    held = HeldUnit{};
    return output;
}

auto Encoder(TextFaults& faults) {
    return [&faults](const unsigned char* input, std::size_t size, bool atEnd, char*& output,
                     std::uint64_t base) {
        return EncodeUnits(CodePageTables, input, size, atEnd, output, FaultNotes{faults, base});
    };
}

auto Decoder(DecodeFault& fault, bool stopAtFault) {
    return [&fault, stopAtFault](const unsigned char* input, std::size_t size, bool atEnd,
                                 char*& output, std::uint64_t base) -> std::size_t {
        if (stopAtFault && fault.kind != TextFault::None) return size;
        return DecodeUnits(CodePageTables, input, size, atEnd, output,
                           DecodeNotes{fault, base, stopAtFault});
    };
}

// Converts a whole text slice by slice, so that the worst-case room the converters need is a
// small buffer rather than a multiple of the text.
template <typename Converter>
std::string ConvertWhole(std::string_view input, std::size_t (*maxOutputSize)(std::size_t),
                         Converter convert) {
    constexpr std::size_t sliceSize = 1 << 16;
    std::string output;
    output.reserve(input.size() + input.size() / 4);
    std::vector<char> buffer(maxOutputSize(std::min(input.size(), sliceSize)));
    HeldUnit held;
    for (std::size_t at = 0; at < input.size(); at += sliceSize) {
        char* end = FeedPiece(held, input.substr(at, sliceSize), buffer.data(), convert);
        output.append(buffer.data(), end);
    }
    char* end = FinishPieces(held, buffer.data(), convert);
    output.append(buffer.data(), end);
    return output;
}

}  // namespace

std::string Encode(std::string_view utf8) {
    TextFaults faults;
    return ConvertWhole(utf8, StreamEncoder::MaxOutputSize, Encoder(faults));
}

std::string Decode(std::string_view bytes) {
    DecodeFault fault;
    return ConvertWhole(bytes, StreamDecoder::MaxOutputSize, Decoder(fault, false));
}

std::size_t CutPointAtOrAfter(std::string_view utf8, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const auto isContinuation = [](unsigned value) { return (value & 0xC0) == 0x80; };
    if (at == 0 || at >= utf8.size()) return std::min(at, utf8.size());
    if (byte(at) == '\n') return byte(at - 1) == '\r' ? at + 1 : at;
    if (!isContinuation(byte(at))) return at;
    // A continuation byte continues the unit of the lead byte before it, if that is within three
    // bytes and the sequence is still in range up to here; otherwise it stands alone.
    std::size_t start = at;
    while (start > 0 && at - start < 3 && isContinuation(byte(start - 1))) --start;
    if (start == 0 || at - start == 3) return at;
    const std::size_t leadAt = start - 1;
    const Utf8Lead lead = Utf8LeadOf(byte(leadAt));
    std::size_t length = 1;
    for (; length < lead.length && leadAt + length < utf8.size(); ++length) {
        const unsigned low = length == 1 ? lead.secondLow : 0x80;
        const unsigned high = length == 1 ? lead.secondHigh : 0xBF;
        if (byte(leadAt + length) < low || byte(leadAt + length) > high) break;
    }
    return std::max(at, leadAt + length);
}

std::string_view WithoutByteOrderMark(std::string_view utf8) {
    return utf8.starts_with(ByteOrderMark) ? utf8.substr(ByteOrderMark.size()) : utf8;
}

char* StreamEncoder::Feed(std::string_view utf8, char* output) {
    if (ended_) {
        faults_ = {};
        ended_ = false;
    }
    if (dropMark_ && atTextStart_) {
        while (markBytesSeen_ < ByteOrderMark.size() && !utf8.empty() &&
               utf8.front() == ByteOrderMark[markBytesSeen_]) {
            ++markBytesSeen_;
            utf8.remove_prefix(1);
        }
        if (utf8.empty() && markBytesSeen_ < ByteOrderMark.size()) return output;
        atTextStart_ = false;
        if (markBytesSeen_ == ByteOrderMark.size()) {
            markBytesSeen_ = 0;
            held_.position += ByteOrderMark.size();
        }
        output = PassOnMarkStart(output);
    }
    return FeedPiece(held_, utf8, output, Encoder(faults_));
}

char* StreamEncoder::Finish(char* output) {
    output = PassOnMarkStart(output);
    atTextStart_ = true;
    ended_ = true;
    return FinishPieces(held_, output, Encoder(faults_));
}

char* StreamEncoder::PassOnMarkStart(char* output) {
    const std::string_view start = ByteOrderMark.substr(0, markBytesSeen_);
    markBytesSeen_ = 0;
    return FeedPiece(held_, start, output, Encoder(faults_));
}

char* StreamDecoder::Feed(std::string_view bytes, char* output, bool stopAtFault) {
    return FeedPiece(held_, bytes, output, Decoder(fault_, stopAtFault));
}

char* StreamDecoder::Finish(char* output, bool stopAtFault) {
    return FinishPieces(held_, output, Decoder(fault_, stopAtFault));
}

}  // namespace CodePage
