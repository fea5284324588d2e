#pragma once
// The tables behind the code page: Windows code page 936 on the one- and two-byte codes, with
// GB18030's characters on the 81 codes where Windows has only a private-use one, Windows' best
// fit for the characters it converts to a look-alike, and GB18030's four-byte forms for every
// other character.
//
// Byte forms:
// - one byte: 0x00..0x7F ASCII, 0x80 the euro sign, 0xFF U+F8F5 (as Windows reads them);
// - two bytes: lead 0x81..0xFE, trail 0x40..0x7E or 0x80..0xFE; Windows gives every such code a
//   character, private-use characters included;
// - four bytes: b1 0x81..0xFE, b2 0x30..0x39, b3 0x81..0xFE, b4 0x30..0x39, counted by a linear
//   index with b4 fastest: index = ((b1 - 0x81) * 10 + (b2 - 0x30)) * 1260
//                                   + (b3 - 0x81) * 10 + (b4 - 0x30).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace CodePage {

inline constexpr std::size_t TwoByteCodeCount = 126 * 190;

// Four-byte indexes 0 .. 39419 (81 30 81 30 .. 84 31 A4 39) carry BMP characters.
inline constexpr std::uint32_t FourByteBmpCount = 39420;
// Four-byte index of U+10000 (90 30 81 30); the supplementary planes follow in code point order.
inline constexpr std::uint32_t FourByteSupplementaryStart = 189000;

inline constexpr std::uint32_t ReplacementCharacter = 0xFFFD;

struct Tables {
    // Index TwoByteIndex(lead, trail); value the character Windows gives that code.
    std::array<std::uint16_t, TwoByteCodeCount> twoByteCharacter;
    // Index a four-byte index below FourByteBmpCount; value its BMP character.
    std::array<std::uint16_t, FourByteBmpCount> fourByteCharacter;
    // Index a BMP code point from 0x80 on; value its one-byte form (at most 0xFF) or its two-byte
    // code (lead in the high byte), or 0 when it takes four bytes. A best fit is one way: its
    // code reads as the look-alike.
    std::array<std::uint16_t, 0x10000> shortForm;
    // Index a BMP code point whose shortForm is 0; value its four-byte index. Surrogate code
    // points hold the index of U+FFFD.
    std::array<std::uint16_t, 0x10000> fourByteIndex;
};

// The tables, constant data in CodePageTableData.cpp, which tools/code-page-tables generated
// (its CodePageTableGenerator.cpp says where they come from).
extern const Tables CodePageTables;

// Where a valid two-byte code sits in Tables::twoByteCharacter.
constexpr std::size_t TwoByteIndex(std::uint8_t lead, std::uint8_t trail) {
    const std::size_t trailIndex = trail < 0x7F ? trail - 0x40U : trail - 0x41U;
    return (lead - 0x81U) * 190U + trailIndex;
}

// The byte forms' ranges, as the comment at the top gives them.
constexpr bool IsLead(std::uint8_t byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
constexpr bool IsTrail(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}
constexpr bool IsFourByteDigit(std::uint8_t byte) {
    return byte >= 0x30 && byte <= 0x39;
}

// The four-byte index of a well-formed four-byte code.
constexpr std::uint32_t FourByteIndex(const std::uint8_t* code) {
    return ((code[0] - 0x81U) * 10 + (code[1] - 0x30U)) * 1260 + (code[2] - 0x81U) * 10 +
           (code[3] - 0x30U);
}

// The character a four-byte index carries, or nothing (an index past the BMP's and before the
// supplementary planes', or past U+10FFFF). The BMP indexes of characters that take a shorter
// form carry U+FFFD.
inline std::optional<std::uint32_t> FourByteCharacter(const Tables& tables, std::uint32_t index) {
    if (index < FourByteBmpCount) return tables.fourByteCharacter[index];
    if (index >= FourByteSupplementaryStart && index - FourByteSupplementaryStart < 0x100000)
        return index - FourByteSupplementaryStart + 0x10000;
    return std::nullopt;
}

// The four bytes of a four-byte index, b1 in the highest byte.
constexpr std::uint32_t FourByteForm(std::uint32_t index) {
    const std::uint32_t b4 = index % 10;
    const std::uint32_t b3 = index / 10 % 126;
    const std::uint32_t b2 = index / 1260 % 10;
    const std::uint32_t b1 = index / 12600;
    return (0x81 + b1) << 24 | (0x30 + b2) << 16 | (0x81 + b3) << 8 | (0x30 + b4);
}

}  // namespace CodePage
