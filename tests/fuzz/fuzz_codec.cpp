// Code-page bytes from anywhere (a wrong password gives arbitrary ones) always decode, into valid
// UTF-8 without the bytes being able to stop the text. The bytes Quillmere writes for a decoded
// text are a fixed point: decoding and encoding them again gives them back (a character with a
// second form, such as one Windows writes as a look-alike, comes back in the form written).
// Feeding the bytes in two pieces gives what the whole text gives.

#include "CodePage.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC2 ? 2
                                            : 0;
        if (length == 0 || lead > 0xF4 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

std::string DecodeInTwoPieces(std::string_view bytes, std::size_t split) {
    CodePage::StreamDecoder decoder;
    std::string out(CodePage::StreamDecoder::MaxOutputSize(bytes.size()) * 2 + 16, '\0');
    char* end = decoder.Feed(bytes.substr(0, split), out.data());
    end = decoder.Feed(bytes.substr(split), end);
    end = decoder.Finish(end);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = CodePage::Decode(bytes);
    if (!IsValidUtf8(text)) std::abort();

    // A CR that stays in the text (one not followed by LF in the bytes) may meet an LF and be
    // read back as one line break, so the fixed point holds for text without a CR.
    const std::string written = CodePage::Encode(text);
    if (text.find('\r') == std::string::npos &&
        CodePage::Encode(CodePage::Decode(written)) != written)
        std::abort();

    if (size > 0 && DecodeInTwoPieces(bytes, data[0] % (size + 1)) != text) std::abort();
    return 0;
}
