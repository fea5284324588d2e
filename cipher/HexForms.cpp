// The choice of hex form: the fastest one this CPU supports, or the one a test selects.

#include "EngineForms.h"
#include "Unit_DESCrypt.h"

namespace Unit_DESCrypt {
namespace {

// Every hex form this build has, the fastest first.
constexpr const Forms::HexKernels* HexFormsFastestFirst[] = {
#if defined(QUILLMERE_X86_FORMS)
    &Forms::Avx512VbmiHexKernels,
    &Forms::Avx2HexKernels,
#endif
#if defined(__wasm_simd128__)
    &Forms::WasmSimd128HexKernels,
#endif
    &Forms::PortableHexKernels,
};

constinit Forms::FormChoice<Forms::HexKernels> hexForms(HexFormsFastestFirst, nullptr,
                                                        &HexFormName);

}  // namespace

const Forms::HexKernels& Forms::ActiveHex() {
    return hexForms.Active();
}

std::string_view HexFormName(HexForm form) {
    switch (form) {
    case HexForm::Avx2: return "avx2";
    case HexForm::Avx512Vbmi: return "avx512vbmi";
    case HexForm::WasmSimd128: return "wasm-simd128";
    case HexForm::Portable: break;
    }
    return "portable";
}

bool HexFormSupported(HexForm form) {
    return hexForms.Supported(form) != nullptr;
}

HexForm ActiveHexForm() {
    return Forms::ActiveHex().form;
}

bool SelectHexForm(HexForm form) {
    return hexForms.Select(form);
}

}  // namespace Unit_DESCrypt
