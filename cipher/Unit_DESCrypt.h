#pragma once
// Quillmere's cipher core: DES (FIPS 46-3) on 8-byte blocks, the folding of a password into its
// key, and hex coding. The module's two text operations, EncryptTextToHex and DecryptHexToText,
// are declared in exchange/TextCipher.h: they are calls of the exchange format, which stands on
// this core.
//
// Byte and bit layout: DES bit 1 is the value-128 bit of byte 0, bit 64 the value-1 bit of byte 7,
// for keys and blocks alike, so a block written out byte 0 first reads as the standard's hex.
//
// Texts are byte strings in the Windows code page the format was made for (936, GBK); this
// module never converts characters. Every length and position counts bytes.
//
// The engine holds one key schedule per thread: ExpandKey replaces it, every CryptBlock and
// CryptBlocks on that thread uses it. Nothing here allocates or throws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Unit_DESCrypt {

using DesKey = std::array<std::uint8_t, 8>;
using DesBlock = std::array<std::uint8_t, 8>;

inline constexpr std::size_t BlockSize = 8;

// ---- DES engine -------------------------------------------------------------------------------

// Replaces this thread's held schedule with the sixteen round keys of Key, in encryption order
// when ForEncryption is true and reversed otherwise. Parity bits (bit 0 of each byte) are ignored;
// every key, weak ones included, is accepted.
void ExpandKey(DesKey Key, bool ForEncryption);

// Output := the DES transform of Input under the held schedule. Output may alias Input.
void CryptBlock(DesBlock Input, DesBlock& Output);

// Transforms input.size() / 8 whole blocks under the held schedule, each on its own (ECB).
// input.size() must be a multiple of 8 and equal output.size(); the two may be the same storage.
void CryptBlocks(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

// ---- Engine forms -----------------------------------------------------------------------------
// The engine is bitsliced (see BitslicedDes.h) and comes in forms for different instruction sets.
// All give the same results and run in constant time. At the first use the fastest form this CPU
// supports becomes active; tests and benchmarks select others (SelectEngineForm). The forms with
// GFNI differ from those without only in how they turn blocks into slices and back. The
// WebAssembly SIMD form is built only into a core for WebAssembly compiled with 128-bit SIMD,
// which runs it wherever it runs at all.

enum class EngineForm { Portable, Avx2, Avx2Gfni, Avx512, Avx512Gfni, WasmSimd128 };

inline constexpr EngineForm AllEngineForms[] = {EngineForm::Portable,   EngineForm::Avx2,
                                                EngineForm::Avx2Gfni,   EngineForm::Avx512,
                                                EngineForm::Avx512Gfni, EngineForm::WasmSimd128};

// "portable", "avx2", "avx2-gfni", "avx512", "avx512-gfni" or "wasm-simd128".
std::string_view EngineFormName(EngineForm form);

// Whether this CPU (and operating system) can run the form; Portable always can.
bool EngineFormSupported(EngineForm form);

// The form in use, for the whole process.
EngineForm ActiveEngineForm();

// Makes a supported form the active one for the whole process and returns true; returns false
// and changes nothing when the CPU lacks it. For tests and benchmarks; call it while no other
// thread is inside the engine.
bool SelectEngineForm(EngineForm form);

// ---- Hex --------------------------------------------------------------------------------------
// Hex coding has forms of its own, chosen apart from the engine's: at the first use the fastest
// one this CPU supports becomes active. All give the same results and branch on no byte value.

enum class HexForm { Portable, Avx2, Avx512Vbmi, WasmSimd128 };

// "portable", "avx2", "avx512vbmi" or "wasm-simd128".
std::string_view HexFormName(HexForm form);

// Whether this CPU (and operating system) can run the form; Portable always can.
bool HexFormSupported(HexForm form);

// The hex form in use, for the whole process.
HexForm ActiveHexForm();

// Makes a supported hex form the active one and returns true; returns false and changes nothing
// when the CPU lacks it. For tests and benchmarks, while no other thread is inside this module.
bool SelectHexForm(HexForm form);

// Whether c is a hex digit: 0-9, A-F or a-f.
constexpr bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// How many bytes of text are above 32 in their low seven bits ((byte & 0x7F) > 32). For a text of
// hex digits and blanks (bytes 0 to 32) alone, that is its digit count, found by the active hex
// form without testing byte by byte; any other byte counts by its low seven bits alone (0xC1
// counts, 0xA0 does not), so a caller that counts first must still find such a byte itself.
std::size_t CountHexDigitsAmongBlanks(std::string_view text);

// Writes two upper-case digits per byte, high nibble first. digits.size() must be 2 * bytes.size().
void EncodeHexUpper(std::span<const std::uint8_t> bytes, std::span<char> digits);

// Where a hex read stopped: digitsRead digits were consumed into bytesWritten bytes; when ok is
// false, digits[digitsRead] is the first character that is no hex digit.
struct HexReadResult {
    std::size_t digitsRead = 0;
    std::size_t bytesWritten = 0;
    bool ok = true;
};

// Reads digit pairs (0-9, A-F, a-f) into bytes, stopping at the first character that is not a
// digit. A lone last digit d becomes the byte 0d. bytes.size() must be at least
// (digits.size() + 1) / 2.
HexReadResult DecodeHex(std::string_view digits, std::span<std::uint8_t> bytes);

// ---- Password ---------------------------------------------------------------------------------

// The byte-wise sum of the password: byte k (from 1) is added to key byte k mod 8, modulo 256.
DesKey FoldPassword(std::string_view Password);

// How many digits the cipher text of a text of textSize bytes has: 16 a block, the last block
// filled up with zero bytes, and one block for the empty text.
constexpr std::size_t HexLengthOfText(std::size_t textSize) {
    return 2 * BlockSize * (textSize == 0 ? 1 : (textSize + BlockSize - 1) / BlockSize);
}

}  // namespace Unit_DESCrypt
