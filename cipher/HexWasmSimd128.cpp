// The WebAssembly SIMD hex form: 32 digits at a time, for enciphering, where a core spends most of
// its hex time; reading digits and counting them take the portable kernels. Built only into a
// WebAssembly core compiled with -msimd128, as the engine's SIMD form is.

#include "EngineForms.h"

#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

namespace Unit_DESCrypt::Forms {
namespace {

void EncodeHexWasmSimd128(const std::uint8_t* bytes, std::size_t count, char* digits) {
    // Nibble value to digit, looked up within the register (i8x16.swizzle), by no address.
    const v128_t digitTable = wasm_i8x16_const('0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                               'A', 'B', 'C', 'D', 'E', 'F');
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const v128_t sixteen = wasm_v128_load(bytes + i);
        const v128_t high = wasm_i8x16_swizzle(digitTable, wasm_u8x16_shr(sixteen, 4));
        const v128_t low = wasm_i8x16_swizzle(digitTable, sixteen & wasm_i8x16_splat(0x0F));
        // Each byte's high digit first.
        wasm_v128_store(digits + 2 * i, wasm_i8x16_shuffle(high, low, 0, 16, 1, 17, 2, 18, 3, 19, 4,
                                                           20, 5, 21, 6, 22, 7, 23));
        wasm_v128_store(digits + 2 * i + 16,
                        wasm_i8x16_shuffle(high, low, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29,
                                           14, 30, 15, 31));
    }
    EncodeHexPortable(bytes + i, count - i, digits + 2 * i);
}

}  // namespace

const HexKernels WasmSimd128HexKernels = {
    HexForm::WasmSimd128, InstructionSets::WasmSimd128, &EncodeHexWasmSimd128,
    &DecodeHexPortable,   &CountDigitsPortable,
};

}  // namespace Unit_DESCrypt::Forms
