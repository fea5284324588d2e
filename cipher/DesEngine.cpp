// The DES engine's face: the held key schedule, ExpandKey, CryptBlock and CryptBlocks, and the
// choice of the bitsliced form that does the work (BitslicedDes.h explains the model).
//
// Constant time: ExpandKey moves key bits with shifts by fixed amounts and turns each round-key
// bit into a mask by negation; the forms index nothing and branch on nothing by key or text.

#include "DesTables.h"
#include "EngineForms.h"
#include "Unit_DESCrypt.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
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

const Forms::Kernels& KernelsOf([[maybe_unused]] EngineForm form) {
#if defined(QUILLMERE_X86_FORMS)
    switch (form) {
    case EngineForm::Avx2: return Forms::Avx2Kernels;
    case EngineForm::Avx2Gfni: return Forms::Avx2GfniKernels;
    case EngineForm::Avx512: return Forms::Avx512Kernels;
    case EngineForm::Avx512Gfni: return Forms::Avx512GfniKernels;
    case EngineForm::Portable: break;
    }
#endif
    return Forms::PortableKernels;
}

constexpr EngineForm FastestFirst[] = {EngineForm::Avx512Gfni, EngineForm::Avx512,
                                       EngineForm::Avx2Gfni, EngineForm::Avx2,
                                       EngineForm::Portable};

EngineForm InitialForm() {
    if (const char* named = std::getenv("QUILLMERE_DES_ENGINE")) {
        for (EngineForm form : FastestFirst)
            if (EngineFormName(form) == named && EngineFormSupported(form)) return form;
    }
    for (EngineForm form : FastestFirst)
        if (EngineFormSupported(form)) return form;
    return EngineForm::Portable;
}

std::atomic<const Forms::Kernels*> activeKernels{nullptr};

// The kernels that transform `blocks` blocks under the active form. The choice rests on the count
// alone, which tells nothing about a key or a text.
const Forms::Kernels& KernelsFor(std::size_t blocks) {
    const Forms::Kernels& kernels = Forms::Active();
    const Forms::Kernels* narrower = kernels.shortTexts;
    return narrower != nullptr && blocks <= narrower->batchBlocks ? *narrower : kernels;
}

}  // namespace

const Forms::Kernels& Forms::Active() {
    const Kernels* kernels = activeKernels.load(std::memory_order_acquire);
    if (kernels == nullptr) {
        kernels = &KernelsOf(InitialForm());
        activeKernels.store(kernels, std::memory_order_release);
    }
    return *kernels;
}

std::string_view EngineFormName(EngineForm form) {
    switch (form) {
    case EngineForm::Avx2: return "avx2";
    case EngineForm::Avx2Gfni: return "avx2-gfni";
    case EngineForm::Avx512: return "avx512";
    case EngineForm::Avx512Gfni: return "avx512-gfni";
    case EngineForm::Portable: break;
    }
    return "portable";
}

bool EngineFormSupported(EngineForm form) {
#if defined(QUILLMERE_X86_FORMS)
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2");
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    const bool gfni = __builtin_cpu_supports("gfni");
    switch (form) {
    case EngineForm::Avx2: return avx2;
    case EngineForm::Avx2Gfni: return avx2 && gfni;
    case EngineForm::Avx512: return avx512;
    case EngineForm::Avx512Gfni: return avx512 && gfni;
    case EngineForm::Portable: break;
    }
#endif
    return form == EngineForm::Portable;
}

EngineForm ActiveEngineForm() {
    return Forms::Active().form;
}

bool SelectEngineForm(EngineForm form) {
    if (!EngineFormSupported(form)) return false;
    activeKernels.store(&KernelsOf(form), std::memory_order_release);
    return true;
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
