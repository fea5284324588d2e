#pragma once
// Inside the cipher core: the kernels of each engine form and of each hex form, and the choice
// among them. Each form's kernels are compiled for their own instruction sets in a file of their
// own (DesEngine*.cpp, Hex*.cpp, with InstructionSetTarget.h), name those sets, and are only
// called once FormChoice (FormChoice.h) knows the CPU runs them.

#include "FormChoice.h"
#include "Unit_DESCrypt.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Unit_DESCrypt::Forms {

// The held schedule in the form the bitsliced engine reads: entry [n][j] is all ones when bit
// j + 1 of the round key of round n + 1 is set, all zeros otherwise.
using RoundKeyMasks = std::array<std::array<std::uint64_t, 48>, 16>;

// The largest batch of any form (AVX-512's), for callers that stage a batch on the stack.
inline constexpr std::size_t MaxBatchBlocks = 512;

struct Kernels {
    EngineForm form;
    unsigned instructionSets;  // of InstructionSets
    // Blocks the engine transforms at once; CryptBlocks hands it this many at a time.
    std::size_t batchBlocks;
    // Transforms 1 to batchBlocks blocks from input to output (which may be the same storage).
    void (*cryptBatch)(const RoundKeyMasks& schedule, const std::uint8_t* input,
                       std::uint8_t* output, std::size_t blocks);
    // Kernels with a smaller batch that finish a text of at most that batch sooner, because a
    // batch costs about the same however few blocks it holds; null when there are none.
    const Kernels* shortTexts;
};

extern const Kernels PortableKernels;
extern const Kernels Avx2Kernels;
extern const Kernels Avx2GfniKernels;
extern const Kernels Avx512Kernels;
extern const Kernels Avx512GfniKernels;
extern const Kernels WasmSimd128Kernels;

// The kernels of the active form (see SelectEngineForm).
const Kernels& Active();

struct HexKernels {
    HexForm form;
    unsigned instructionSets;  // of InstructionSets
    // Writes 2·count upper-case hex digits for count bytes, without branching on their values.
    void (*encode)(const std::uint8_t* bytes, std::size_t count, char* digits);
    // Reads 2·count hex digits (either case) into count bytes and tells whether all were digits;
    // branches on nothing but that outcome, once per chunk. Bytes written before an invalid
    // digit are unspecified.
    bool (*decode)(const char* digits, std::size_t count, std::uint8_t* bytes);
    // CountHexDigitsAmongBlanks of the size bytes at text.
    std::size_t (*countDigits)(const char* text, std::size_t size);
};

extern const HexKernels PortableHexKernels;
extern const HexKernels Avx2HexKernels;
extern const HexKernels Avx512VbmiHexKernels;
extern const HexKernels WasmSimd128HexKernels;

// The kernels of the active hex form (see SelectHexForm).
const HexKernels& ActiveHex();

// The portable hex kernels, which the SIMD forms use for their tails.
void EncodeHexPortable(const std::uint8_t* bytes, std::size_t count, char* digits);
bool DecodeHexPortable(const char* digits, std::size_t count, std::uint8_t* bytes);
std::size_t CountDigitsPortable(const char* text, std::size_t size);

}  // namespace Unit_DESCrypt::Forms
