#pragma once
// The operations of the WebAssembly SIMD form of the bitsliced engine (BitslicedDes.h), on 128-bit
// words with the two-input gate circuits (AND-NOT is one v128.andnot). Included only by
// DesEngineWasmSimd128.cpp, in a build for WebAssembly with 128-bit SIMD.

#include "BitslicedDes.h"
#include "SBoxGateCircuits.h"

#include <wasm_simd128.h>

#include <cstdint>

namespace Unit_DESCrypt::Forms {
namespace {

struct WasmSimd128Ops {
    using V = v128_t;
    static V Load(const std::uint8_t* bytes) { return wasm_v128_load(bytes); }
    static void Store(std::uint8_t* bytes, V value) { wasm_v128_store(bytes, value); }
    static V Broadcast(std::uint64_t mask) {
        return wasm_i64x2_splat(static_cast<std::int64_t>(mask));
    }
    static constexpr bool InterleavesBytes = false;
    // Whole fields of 32, 16 or 8 bits trade places by one shuffle of the two words each way,
    // which a browser runs as one or two byte shuffles; smaller ones by shifts and masks.
    template <int Distance>
    static void SwapBits(V& a, V& b, std::uint64_t mask) {
        if constexpr (Distance == 32) {
            const V newA = wasm_i32x4_shuffle(a, b, 0, 4, 2, 6);
            b = wasm_i32x4_shuffle(a, b, 1, 5, 3, 7);
            a = newA;
        } else if constexpr (Distance == 16) {
            const V newA = wasm_i16x8_shuffle(a, b, 0, 8, 2, 10, 4, 12, 6, 14);
            b = wasm_i16x8_shuffle(a, b, 1, 9, 3, 11, 5, 13, 7, 15);
            a = newA;
        } else if constexpr (Distance == 8) {
            const V newA =
                wasm_i8x16_shuffle(a, b, 0, 16, 2, 18, 4, 20, 6, 22, 8, 24, 10, 26, 12, 28, 14, 30);
            b = wasm_i8x16_shuffle(a, b, 1, 17, 3, 19, 5, 21, 7, 23, 9, 25, 11, 27, 13, 29, 15, 31);
            a = newA;
        } else {
            const V t = (wasm_u64x2_shr(a, Distance) ^ b) & Broadcast(mask);
            b ^= t;
            a ^= wasm_i64x2_shl(t, Distance);
        }
    }
    static constexpr bool SlicesInMemoryBetweenBoxes = false;
    template <int Box>
    static void SBox(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
        GateCircuits::SBox<Box>(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    }
};

}  // namespace
}  // namespace Unit_DESCrypt::Forms
