// The DES engine's face: the held key schedule, ExpandKey, CryptBlock and CryptBlocks, and the
// choice of the bitsliced form that does the work (BitslicedDes.h explains the model).
//
// Constant time: ExpandKey moves key bits with shifts by fixed amounts and turns each round-key
// bit into a mask by negation; the forms index nothing and branch on nothing by key or text.

#include "DesTables.h"
#include "EngineForms.h"
#include "Unit_DESCrypt.h"

#include <algorithm>
#include <utility>

namespace Unit_DESCrypt {
namespace {

// RoundKeySelect[n][j] is the one-based entry of C0 D0 (the 56 key bits PC-1 selects, C0 in
// entries 1..28) that becomes bit j + 1 of the round key of round n + 1: PC-2 after the
// cumulative left turns of C and D, each half turning within its own 28 entries.
constexpr auto RoundKeySelect = [] {
    std::array<std::array<std::uint8_t, 48>, 16> select{};
    unsigned turned = 0;
    for (std::size_t round = 0; round < 16; ++round) {
        turned += Tables::Shifts[round];
        for (std::size_t j = 0; j < 48; ++j) {
            const unsigned entry = Tables::PC2[j];
            const unsigned half = entry <= 28 ? 0 : 28;
            select[round][j] =
                static_cast<std::uint8_t>((entry - 1 - half + turned) % 28 + 1 + half);
        }
    }
    return select;
}();

// This thread's held schedule, all zeros (the schedule of the all-zero key) until ExpandKey.
alignas(64) thread_local Forms::RoundKeyMasks heldSchedule{};

// Fills the held schedule's slot of round Round + 1 from keyBits (see ExpandKey). The copies are
// unrolled, so that every index is a constant: a short message spends a good part of its time
// here otherwise.
template <std::size_t Round, std::size_t... Bits>
void CopyRoundKey(const std::array<std::uint64_t, 56>& keyBits, bool forEncryption,
                  std::index_sequence<Bits...>) {
    auto& slot = heldSchedule[forEncryption ? Round : 15 - Round];
    ((slot[Bits] = keyBits[RoundKeySelect[Round][Bits] - 1U]), ...);
}

template <std::size_t... Rounds>
void CopyRoundKeys(const std::array<std::uint64_t, 56>& keyBits, bool forEncryption,
                   std::index_sequence<Rounds...>) {
    (CopyRoundKey<Rounds>(keyBits, forEncryption, std::make_index_sequence<48>{}), ...);
}

// Every engine form this build has, the fastest first.
constexpr const Forms::Kernels* EngineFormsFastestFirst[] = {
#if defined(QUILLMERE_X86_FORMS)
    &Forms::Avx512GfniKernels,  &Forms::Avx512Kernels, &Forms::Avx2GfniKernels, &Forms::Avx2Kernels,
#endif
#if defined(__wasm_simd128__)
    &Forms::WasmSimd128Kernels,
#endif
    &Forms::PortableKernels,
};

constinit Forms::FormChoice<Forms::Kernels> engineForms(EngineFormsFastestFirst);

// The kernels that transform `blocks` blocks under the active form. The choice rests on the count
// alone, which tells nothing about a key or a text.
const Forms::Kernels& KernelsFor(std::size_t blocks) {
    const Forms::Kernels& kernels = Forms::Active();
    const Forms::Kernels* narrower = kernels.shortTexts;
    return narrower != nullptr && blocks <= narrower->batchBlocks ? *narrower : kernels;
}

}  // namespace

const Forms::Kernels& Forms::Active() {
    return engineForms.Active();
}

std::string_view EngineFormName(EngineForm form) {
    switch (form) {
    case EngineForm::Avx2: return "avx2";
    case EngineForm::Avx2Gfni: return "avx2-gfni";
    case EngineForm::Avx512: return "avx512";
    case EngineForm::Avx512Gfni: return "avx512-gfni";
    case EngineForm::WasmSimd128: return "wasm-simd128";
    case EngineForm::Portable: break;
    }
    return "portable";
}

bool EngineFormSupported(EngineForm form) {
    return engineForms.Supported(form) != nullptr;
}

EngineForm ActiveEngineForm() {
    return Forms::Active().form;
}

bool SelectEngineForm(EngineForm form) {
    return engineForms.Select(form);
}

void ExpandKey(DesKey Key, bool ForEncryption) {
    std::uint64_t key = 0;
    for (std::uint8_t byte : Key) key = (key << 8) | byte;
    // keyBits[i] is the mask of entry i + 1 of C0 D0, that is of DES key bit PC1[i], which sits
    // at bit 64 - PC1[i] of `key`. The round keys then copy masks by the public RoundKeySelect.
    std::array<std::uint64_t, 56> keyBits;
    for (std::size_t i = 0; i < 56; ++i) keyBits[i] = 0 - ((key >> (64 - Tables::PC1[i])) & 1U);
    CopyRoundKeys(keyBits, ForEncryption, std::make_index_sequence<16>{});
}

void CryptBlock(DesBlock Input, DesBlock& Output) {
    KernelsFor(1).cryptBatch(heldSchedule, Input.data(), Output.data(), 1);
}

void CryptBlocks(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    const std::size_t blocks = input.size() / BlockSize;
    const Forms::Kernels& kernels = KernelsFor(blocks);
    for (std::size_t done = 0; done < blocks; done += kernels.batchBlocks) {
        const std::size_t count = std::min(kernels.batchBlocks, blocks - done);
        kernels.cryptBatch(heldSchedule, input.data() + done * BlockSize,
                           output.data() + done * BlockSize, count);
    }
}

}  // namespace Unit_DESCrypt
