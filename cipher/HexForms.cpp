// The choice of hex form (the fastest one this CPU supports, or the one a test selects) and the
// hex calls of Unit_DESCrypt.h, which hand their work to the active form.

#include "EngineForms.h"
#include "Unit_DESCrypt.h"

#include <algorithm>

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

constinit Forms::FormChoice<Forms::HexKernels> hexForms(HexFormsFastestFirst);

// Digit pairs validated at once by DecodeHex before it looks for the exact stop.
constexpr std::size_t HexChunkBytes = 256;

// The value of a hex digit (IsHexDigit). Only used to find where a malformed text stops.
constexpr int DigitValue(char digit) {
    return digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
}

// DecodeHex digit by digit from byte `start` on, for a text known to hold a non-digit there or
// later, or a lone last digit.
HexReadResult ReadDigitByDigit(std::string_view digits, std::span<std::uint8_t> bytes,
                               std::size_t start) {
    HexReadResult result{2 * start, start, true};
    while (result.digitsRead < digits.size()) {
        const char high = digits[result.digitsRead];
        if (!IsHexDigit(high)) return {result.digitsRead, result.bytesWritten, false};
        if (result.digitsRead + 1 == digits.size()) {
            bytes[result.bytesWritten++] = static_cast<std::uint8_t>(DigitValue(high));
            result.digitsRead += 1;
            break;
        }
        const char low = digits[result.digitsRead + 1];
        if (!IsHexDigit(low)) return {result.digitsRead + 1, result.bytesWritten, false};
        bytes[result.bytesWritten++] =
            static_cast<std::uint8_t>(DigitValue(high) << 4 | DigitValue(low));
        result.digitsRead += 2;
    }
    return result;
}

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

void EncodeHexUpper(std::span<const std::uint8_t> bytes, std::span<char> digits) {
    Forms::ActiveHex().encode(bytes.data(), bytes.size(), digits.data());
}

std::size_t CountHexDigitsAmongBlanks(std::string_view text) {
    return Forms::ActiveHex().countDigits(text.data(), text.size());
}

HexReadResult DecodeHex(std::string_view digits, std::span<std::uint8_t> bytes) {
    const Forms::HexKernels& hex = Forms::ActiveHex();
    const std::size_t pairs = digits.size() / 2;
    for (std::size_t done = 0; done < pairs; done += HexChunkBytes) {
        const std::size_t count = std::min(HexChunkBytes, pairs - done);
        if (!hex.decode(digits.data() + 2 * done, count, bytes.data() + done))
            return ReadDigitByDigit(digits, bytes, done);
    }
    if (digits.size() % 2 != 0) return ReadDigitByDigit(digits, bytes, pairs);
    return {digits.size(), pairs, true};
}

}  // namespace Unit_DESCrypt
