// The AVX-512 VBMI hex form: 64 digits at a time, with byte permutes (VBMI) and byte compares
// (BW). Compiled for those instructions and POPCNT, which every CPU with AVX-512 has
// (InstructionSetTarget.h); called only when the CPU has them.

#include "EngineForms.h"
#include "InstructionSetTarget.h"

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

QUILLMERE_TARGET_PUSH("avx512f,avx512bw,avx512vbmi,popcnt")

namespace Unit_DESCrypt::Forms {
namespace {

void EncodeHexAvx512Vbmi(const std::uint8_t* bytes, std::size_t count, char* digits) {
    // Byte k of the input lands in output bytes 2k and 2k + 1.
    alignas(64) static constexpr std::array<std::uint8_t, 64> pairIndex = [] {
        std::array<std::uint8_t, 64> index{};
        for (std::size_t k = 0; k < 64; ++k) index[k] = static_cast<std::uint8_t>(k / 2);
        return index;
    }();
    // Nibble value to digit, for vpermb's six-bit index.
    alignas(64) static constexpr char digitTable[65] =
        "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    const __m512i pairs = _mm512_load_si512(pairIndex.data());
    const __m512i table = _mm512_load_si512(digitTable);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m512i input =
            _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i)));
        const __m512i doubled = _mm512_permutexvar_epi8(pairs, input);
        // Even bytes take the high nibble, odd bytes the low one.
        const __m512i nibbles =
            _mm512_mask_blend_epi8(0x5555555555555555ULL, doubled, _mm512_srli_epi16(doubled, 4)) &
            _mm512_set1_epi8(0x0F);
        _mm512_storeu_si512(digits + 2 * i, _mm512_permutexvar_epi8(nibbles, table));
    }
    if (i < count) EncodeHexPortable(bytes + i, count - i, digits + 2 * i);
}

bool DecodeHexAvx512Vbmi(const char* digits, std::size_t count, std::uint8_t* bytes) {
    __mmask64 invalid = 0;
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m512i text = _mm512_loadu_si512(digits + 2 * i);
        const __m512i decimal = _mm512_sub_epi8(text, _mm512_set1_epi8('0'));
        const __m512i letter =
            _mm512_sub_epi8(text | _mm512_set1_epi8(0x20), _mm512_set1_epi8('a'));
        const __mmask64 isDecimal = _mm512_cmplt_epu8_mask(decimal, _mm512_set1_epi8(10));
        const __mmask64 isLetter = _mm512_cmplt_epu8_mask(letter, _mm512_set1_epi8(6));
        invalid |= ~(isDecimal | isLetter);
        const __m512i values = _mm512_mask_blend_epi8(
            isDecimal, _mm512_add_epi8(letter, _mm512_set1_epi8(10)), decimal);
        // 16 · high digit + low digit in each 16-bit word, then the words' low bytes in order.
        const __m512i words = _mm512_maddubs_epi16(values, _mm512_set1_epi16(0x0110));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + i), _mm512_cvtepi16_epi8(words));
    }
    // Most calls end on a whole step, with no tail to decode.
    const bool tailValid = i == count || DecodeHexPortable(digits + 2 * i, count - i, bytes + i);
    return (invalid == 0) & tailValid;
}

// A mask bit per byte, 64 bytes at a time, counted with one instruction.
std::size_t CountDigitsAvx512(const char* text, std::size_t size) {
    std::size_t count = 0;
    const __m512i low7 = _mm512_set1_epi8(0x7F);
    const __m512i limit = _mm512_set1_epi8(32);
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64) {
        const __m512i bytes = _mm512_loadu_si512(text + i);
        count += static_cast<std::size_t>(
            __builtin_popcountll(_mm512_cmpgt_epu8_mask(_mm512_and_si512(bytes, low7), limit)));
    }
    return count + CountDigitsPortable(text + i, size - i);
}

}  // namespace

const HexKernels Avx512VbmiHexKernels = {
    HexForm::Avx512Vbmi,  InstructionSets::Avx512 | InstructionSets::Avx512Vbmi,
    &EncodeHexAvx512Vbmi, &DecodeHexAvx512Vbmi,
    &CountDigitsAvx512,
};

}  // namespace Unit_DESCrypt::Forms

QUILLMERE_TARGET_POP
