// The AVX2 hex form: 32 digits at a time. Compiled for AVX2 alone (InstructionSetTarget.h); called
// only when the CPU has it.

#include "EngineForms.h"
#include "InstructionSetTarget.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

QUILLMERE_TARGET_PUSH("avx2")

namespace Unit_DESCrypt::Forms {
namespace {

void EncodeHexAvx2(const std::uint8_t* bytes, std::size_t count, char* digits) {
    // Nibble value to digit; vpshufb looks up within each 128-bit half.
    const __m256i digitTable = _mm256_setr_epi8(
        '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F', '0', '1',
        '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F');
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i words =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
        // Each 16-bit word: high nibble in its low byte (written first), low nibble in its high
        // byte.
        const __m256i nibbles =
            _mm256_srli_epi16(words, 4) | _mm256_slli_epi16(words & _mm256_set1_epi16(0x0F), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(digits + 2 * i),
                            _mm256_shuffle_epi8(digitTable, nibbles));
    }
    if (i < count) EncodeHexPortable(bytes + i, count - i, digits + 2 * i);
}

bool DecodeHexAvx2(const char* digits, std::size_t count, std::uint8_t* bytes) {
    __m256i invalid = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(digits + 2 * i));
        const __m256i decimal = _mm256_sub_epi8(text, _mm256_set1_epi8('0'));
        const __m256i letter =
            _mm256_sub_epi8(text | _mm256_set1_epi8(0x20), _mm256_set1_epi8('a'));
        // Unsigned x <= bound is min(x, bound) == x.
        const __m256i isDecimal =
            _mm256_cmpeq_epi8(_mm256_min_epu8(decimal, _mm256_set1_epi8(9)), decimal);
        const __m256i isLetter =
            _mm256_cmpeq_epi8(_mm256_min_epu8(letter, _mm256_set1_epi8(5)), letter);
        invalid |= ~(isDecimal | isLetter);
        const __m256i values =
            _mm256_blendv_epi8(_mm256_add_epi8(letter, _mm256_set1_epi8(10)), decimal, isDecimal);
        // 16 · high digit + low digit in each 16-bit word, then the words' low bytes in order.
        const __m256i words = _mm256_maddubs_epi16(values, _mm256_set1_epi16(0x0110));
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm256_castsi256_si128(packed));
    }
    // Most calls end on a whole step, with no tail to decode.
    const bool tailValid = i == count || DecodeHexPortable(digits + 2 * i, count - i, bytes + i);
    return static_cast<bool>(_mm256_testz_si256(invalid, invalid)) & tailValid;
}

// Each byte lane counts up to 255 before the lanes are summed.
std::size_t CountDigitsAvx2(const char* text, std::size_t size) {
    std::size_t count = 0;
    const __m256i low7 = _mm256_set1_epi8(0x7F);
    const __m256i limit = _mm256_set1_epi8(32);
    std::size_t i = 0;
    while (i + 32 <= size) {
        __m256i lanes = _mm256_setzero_si256();
        for (int round = 0; round < 255 && i + 32 <= size; ++round, i += 32) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpgt_epi8(_mm256_and_si256(bytes, low7), limit));
        }
        const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
        count += static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
    }
    return count + CountDigitsPortable(text + i, size - i);
}

}  // namespace

const HexKernels Avx2HexKernels = {
    HexForm::Avx2, InstructionSets::Avx2, &EncodeHexAvx2, &DecodeHexAvx2, &CountDigitsAvx2,
};

}  // namespace Unit_DESCrypt::Forms

QUILLMERE_TARGET_POP
