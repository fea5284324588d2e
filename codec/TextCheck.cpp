#include "TextCheck.h"

#include "CodePageTables.h"

#include <cstring>

namespace CodePage {
namespace {

constexpr bool IsAllowedControl(std::uint8_t byte) {
    return byte == '\t' || byte == '\n' || byte == '\r';
}

constexpr bool IsC1Control(std::uint32_t character) {
    return character >= 0x80 && character <= 0x9F;
}

// What a well-formed four-byte code carries: a character the codec writes in four bytes (a BMP
// one the code page lacks, U+FFFD itself included, or one of the supplementary planes), a C1
// control among them, or nothing.
TextFault CheckFourByteCode(const std::uint8_t* code) {
    const Tables& tables = CodePageTables;
    const std::uint32_t index = FourByteIndex(code);
    const std::optional<std::uint32_t> character = FourByteCharacter(tables, index);
    if (!character) return TextFault::NotText;
    // A BMP index whose character has a shorter form carries U+FFFD in the table.
    if (*character == ReplacementCharacter && index != tables.fourByteIndex[ReplacementCharacter] &&
        index < FourByteBmpCount)
        return TextFault::NotText;
    return IsC1Control(*character) ? TextFault::ControlCharacter : TextFault::None;
}

// The length of the code that begins at bytes (1 to 4), with fault set when it is no text;
// 0 when the bytes might form a code but end too soon to tell.
std::size_t CodeLength(const std::uint8_t* bytes, std::size_t size, TextFault& fault) {
    const std::uint8_t lead = bytes[0];
    if (lead < 0x20 || lead == 0x7F) {
        if (!IsAllowedControl(lead)) fault = TextFault::ControlCharacter;
        return 1;
    }
    if (lead < 0x80 || lead == 0x80 || lead == 0xFF) return 1;
    if (size < 2) return 0;
    if (IsTrail(bytes[1])) return 2;
    if (!IsFourByteDigit(bytes[1]) || (size >= 3 && !IsLead(bytes[2])) ||
        (size >= 4 && !IsFourByteDigit(bytes[3]))) {
        fault = TextFault::NotText;
        return 1;
    }
    if (size < 4) return 0;
    fault = CheckFourByteCode(bytes);
    return 4;
}

}  // namespace

std::size_t TextCheck::Feed(std::string_view piece) {
    if (fault_ != TextFault::None) return 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
    const std::size_t size = piece.size();
    std::size_t i = 0;
    // A code cut by the end of the last piece is completed from this one first.
    while (heldSize_ > 0 && i < size) {
        held_[heldSize_++] = bytes[i++];
        const std::size_t length = CodeLength(held_, heldSize_, fault_);
        if (fault_ != TextFault::None) return 0;
        // A code is complete exactly when all the bytes held for it are in.
        if (length > 0) heldSize_ = 0;
    }
    while (i < size) {
        // Plain ASCII text, the common case, a byte at a time without a table.
        if (bytes[i] >= 0x20 && bytes[i] < 0x7F) {
            ++i;
            continue;
        }
        const std::size_t length = CodeLength(bytes + i, size - i, fault_);
        if (fault_ != TextFault::None) return i;
        if (length == 0) {
            heldSize_ = size - i;
            std::memcpy(held_, bytes + i, heldSize_);
            break;
        }
        i += length;
    }
    return size;
}

TextFault TextCheck::Finish() {
    if (fault_ == TextFault::None && heldSize_ > 0) fault_ = TextFault::NotText;
    heldSize_ = 0;
    return fault_;
}

}  // namespace CodePage
