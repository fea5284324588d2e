// The choice of hex form: the fastest one this CPU supports, or the one a test selects.

#include "EngineForms.h"
#include "Unit_DESCrypt.h"

#include <atomic>

namespace Unit_DESCrypt {
namespace {

const Forms::HexKernels& HexKernelsOf([[maybe_unused]] HexForm form) {
#if defined(QUILLMERE_X86_FORMS)
    switch (form) {
    case HexForm::Avx2: return Forms::Avx2HexKernels;
    case HexForm::Avx512Vbmi: return Forms::Avx512VbmiHexKernels;
    case HexForm::Portable: break;
    }
#endif
    return Forms::PortableHexKernels;
}

std::atomic<const Forms::HexKernels*> activeHexKernels{nullptr};

}  // namespace

const Forms::HexKernels& Forms::ActiveHex() {
    const HexKernels* kernels = activeHexKernels.load(std::memory_order_acquire);
    if (kernels == nullptr) {
        kernels = &PortableHexKernels;
        for (HexForm form : {HexForm::Avx512Vbmi, HexForm::Avx2}) {
            if (HexFormSupported(form)) {
                kernels = &HexKernelsOf(form);
                break;
            }
        }
        activeHexKernels.store(kernels, std::memory_order_release);
    }
    return *kernels;
}

std::string_view HexFormName(HexForm form) {
    switch (form) {
    case HexForm::Avx2: return "avx2";
    case HexForm::Avx512Vbmi: return "avx512vbmi";
    case HexForm::Portable: break;
    }
    return "portable";
}

bool HexFormSupported(HexForm form) {
#if defined(QUILLMERE_X86_FORMS)
    __builtin_cpu_init();
    switch (form) {
    case HexForm::Avx2: return __builtin_cpu_supports("avx2");
    case HexForm::Avx512Vbmi:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
    case HexForm::Portable: break;
    }
#endif
    return form == HexForm::Portable;
}

HexForm ActiveHexForm() {
    return Forms::ActiveHex().form;
}

bool SelectHexForm(HexForm form) {
    if (!HexFormSupported(form)) return false;
    activeHexKernels.store(&HexKernelsOf(form), std::memory_order_release);
    return true;
}

}  // namespace Unit_DESCrypt
