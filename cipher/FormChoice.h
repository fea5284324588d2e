#pragma once
// The one way the core chooses among the forms of its engine and of its hex coding. Each form's
// kernels name the instruction sets they are compiled for (see InstructionSetTarget.h); the active
// form is the fastest one this CPU runs, unless a test or a benchmark selects another, and it is
// held in one atomic pointer that every call reads. Nothing outside the program (no environment
// variable) chooses it.

#include <atomic>
#include <span>

namespace Unit_DESCrypt::Forms {

// The instruction sets a form may be compiled for, as bits of a mask.
namespace InstructionSets {
inline constexpr unsigned Avx2 = 1U << 0;
inline constexpr unsigned Avx512 = 1U << 1;  // AVX-512 Foundation and Byte and Word
inline constexpr unsigned Avx512Vbmi = 1U << 2;
inline constexpr unsigned Gfni = 1U << 3;
inline constexpr unsigned WasmSimd128 = 1U << 4;  // WebAssembly's 128-bit SIMD
}  // namespace InstructionSets

// Whether this CPU and its operating system run every instruction set of the mask; true for 0.
bool CpuRuns(unsigned instructionSets);

// The active form of one family of kernels. Kernels holds `form`, the form's enumerator, and
// `instructionSets`, the mask it needs.
template <typename Kernels>
class FormChoice {
public:
    using Form = decltype(Kernels::form);

    // fastestFirst: the kernels of every form this build has, the fastest first and the portable
    // ones, which need no instruction set, last.
    constexpr explicit FormChoice(std::span<const Kernels* const> fastestFirst)
        : fastestFirst_(fastestFirst) {}

    // The kernels of form, or null when this build lacks them or this CPU cannot run them.
    const Kernels* Supported(Form form) const {
        for (const Kernels* kernels : fastestFirst_)
            if (kernels->form == form && CpuRuns(kernels->instructionSets)) return kernels;
        return nullptr;
    }

    // The active kernels; the first call chooses them.
    const Kernels& Active() {
        const Kernels* kernels = active_.load(std::memory_order_acquire);
        if (kernels == nullptr) {
            kernels = Initial();
            active_.store(kernels, std::memory_order_release);
        }
        return *kernels;
    }

    // Makes a supported form the active one and returns true; returns false and changes nothing
    // when the CPU lacks it.
    bool Select(Form form) {
        const Kernels* kernels = Supported(form);
        if (kernels == nullptr) return false;
        active_.store(kernels, std::memory_order_release);
        return true;
    }

private:
    const Kernels* Initial() const {
        for (const Kernels* kernels : fastestFirst_)
            if (CpuRuns(kernels->instructionSets)) return kernels;
        return fastestFirst_.back();
    }

    std::span<const Kernels* const> fastestFirst_;
    std::atomic<const Kernels*> active_{nullptr};
};

}  // namespace Unit_DESCrypt::Forms
