// The portable hex form: eight digits at a time in a 64-bit word, with no table and no branch on
// a byte's value. Runs on any CPU; the SIMD hex forms use it for their tails.

#include "EngineForms.h"
#include "LittleEndian.h"

#include <cstring>

namespace Unit_DESCrypt::Forms {
namespace {

constexpr std::uint64_t EveryByte(std::uint8_t value) {
    return 0x0101010101010101ULL * value;
}

// Bit 7 of each byte is set where that byte of `ascii` (all below 128) is at least `bound`.
constexpr std::uint64_t BytesAtLeast(std::uint64_t ascii, std::uint8_t bound) {
    return (ascii + EveryByte(static_cast<std::uint8_t>(0x80 - bound))) & EveryByte(0x80);
}

// Eight hex digits for the four bytes of `four`, byte 0 (the low byte) first.
std::uint64_t HexDigitsOf(std::uint32_t four) {
    std::uint64_t spread = four;
    spread = (spread | (spread << 16)) & 0x0000FFFF0000FFFFULL;
    spread = (spread | (spread << 8)) & 0x00FF00FF00FF00FFULL;
    const std::uint64_t nibbles =
        ((spread >> 4) & 0x000F000F000F000FULL) | ((spread & 0x000F000F000F000FULL) << 8);
    const std::uint64_t letters =
        ((nibbles + EveryByte(0x76)) >> 7) & EveryByte(1);  // nibble >= 10
    return nibbles + EveryByte('0') + letters * 7;
}

char HexDigitOf(unsigned nibble) {
    const int letter = (9 - static_cast<int>(nibble)) >> 8;  // -1 for 10..15, else 0
    return static_cast<char>(static_cast<int>(nibble) + '0' + (letter & 7));
}

// The value of one digit; `invalid` gets bits set when it is none.
unsigned DigitValue(unsigned char digit, unsigned& invalid) {
    const int decimal = digit - '0';
    const int letter = (digit | 0x20) - 'a';
    const auto isDecimal = static_cast<unsigned>((~decimal & (decimal - 10)) >> 31) & 1U;
    const auto isLetter = static_cast<unsigned>((~letter & (letter - 6)) >> 31) & 1U;
    invalid |= (isDecimal | isLetter) ^ 1U;
    return (static_cast<unsigned>(digit) & 0xFU) + 9 * isLetter;
}

}  // namespace

void EncodeHexPortable(const std::uint8_t* bytes, std::size_t count, char* digits) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const std::uint32_t four = std::uint32_t{bytes[i]} | std::uint32_t{bytes[i + 1]} << 8 |
                                   std::uint32_t{bytes[i + 2]} << 16 |
                                   std::uint32_t{bytes[i + 3]} << 24;
        std::uint8_t text[8];
        StoreLittleEndian64(text, HexDigitsOf(four));
        std::memcpy(digits + 2 * i, text, 8);
    }
    for (; i < count; ++i) {
        digits[2 * i] = HexDigitOf(bytes[i] >> 4);
        digits[2 * i + 1] = HexDigitOf(bytes[i] & 0xFU);
    }
}

bool DecodeHexPortable(const char* digits, std::size_t count, std::uint8_t* bytes) {
    std::uint64_t invalidWords = 0;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint8_t text[8];
        std::memcpy(text, digits + 2 * i, 8);
        const std::uint64_t word = LoadLittleEndian64(text);
        const std::uint64_t ascii = word & EveryByte(0x7F);
        const std::uint64_t lower = ascii | EveryByte(0x20);
        const std::uint64_t decimal = BytesAtLeast(ascii, '0') & ~BytesAtLeast(ascii, '9' + 1);
        const std::uint64_t letter = BytesAtLeast(lower, 'a') & ~BytesAtLeast(lower, 'f' + 1);
        invalidWords |= ((decimal | letter) & ~word) ^ EveryByte(0x80);
        const std::uint64_t values = (ascii & EveryByte(0x0F)) + (letter >> 7) * 9;
        // Byte pairs (high digit, low digit) become one byte each, then the four close up.
        std::uint64_t packed = ((values << 4) | (values >> 8)) & 0x00FF00FF00FF00FFULL;
        packed = (packed | (packed >> 8)) & 0x0000FFFF0000FFFFULL;
        packed = (packed | (packed >> 16)) & 0xFFFFFFFFULL;
        for (std::size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<std::uint8_t>(packed >> (8 * k));
    }
    unsigned invalidDigits = 0;
    for (; i < count; ++i) {
        const unsigned high = DigitValue(static_cast<unsigned char>(digits[2 * i]), invalidDigits);
        const unsigned low =
            DigitValue(static_cast<unsigned char>(digits[2 * i + 1]), invalidDigits);
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return (invalidWords | invalidDigits) == 0;
}

std::size_t CountDigitsPortable(const char* text, std::size_t size) {
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint8_t eight[8];
        std::memcpy(eight, text + i, 8);
        const std::uint64_t above = BytesAtLeast(LoadLittleEndian64(eight) & EveryByte(0x7F), 33);
        // The eight bits, moved to bit 0 of their bytes, summed into the top byte.
        count += static_cast<std::size_t>(((above >> 7) * EveryByte(1)) >> 56);
    }
    for (; i < size; ++i) count += (static_cast<unsigned char>(text[i]) & 0x7FU) > 32;
    return count;
}

const HexKernels PortableHexKernels = {
    HexForm::Portable,
    0,  // no instruction set beyond the base
    &EncodeHexPortable,
    &DecodeHexPortable,
    &CountDigitsPortable,
};

}  // namespace Unit_DESCrypt::Forms
