// The portable form: the bitsliced engine on plain 64-bit words (64 blocks a batch). Runs on any
// CPU; the fallback of every other form.

#include "BitslicedDes.h"
#include "EngineForms.h"
#include "LittleEndian.h"
#include "SBoxGateCircuits.h"

namespace Unit_DESCrypt::Forms {
namespace {

struct PortableOps {
    using V = std::uint64_t;
    static V Load(const std::uint8_t* bytes) { return LoadLittleEndian64(bytes); }
    static void Store(std::uint8_t* bytes, V value) { StoreLittleEndian64(bytes, value); }
    static V Broadcast(std::uint64_t mask) { return mask; }
    static constexpr bool InterleavesBytes = false;
    template <int Distance>
    static void SwapBits(V& a, V& b, std::uint64_t mask) {
        const V t = ((a >> Distance) ^ b) & mask;
        b ^= t;
        a ^= t << Distance;
    }
    static constexpr bool SlicesInMemoryBetweenBoxes = false;
    template <int Box>
    static void SBox(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
        GateCircuits::SBox<Box>(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    }
};

}  // namespace

const Kernels PortableKernels = {
    EngineForm::Portable,
    0,  // no instruction set beyond the base
    64,
    &Bitsliced::CryptBatch<PortableOps>,
    nullptr,
};

}  // namespace Unit_DESCrypt::Forms
