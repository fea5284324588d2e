// Code-page bytes from anywhere (a wrong password gives arbitrary ones) always decode, into valid
// UTF-8 without the bytes being able to stop the text. Decoded text is a fixed point: encoding it
// and decoding again changes nothing; text without replacement characters, from bytes that hold
// CR and LF only as CR LF pairs, encodes back to the very bytes it came from. Feeding the bytes in
// two pieces gives what the whole text gives.

#include "CodePage.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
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
    const std::string reencoded = CodePage::Encode(text);
    if (text.find('\r') == std::string::npos && CodePage::Decode(reencoded) != text) std::abort();

    const bool replaced = text.find("\xEF\xBF\xBD") != std::string::npos;
    bool breaksOnlyAsCrLf = true;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) breaksOnlyAsCrLf = false;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) breaksOnlyAsCrLf = false;
    }
    if (!replaced && breaksOnlyAsCrLf && reencoded != bytes) std::abort();

    if (size > 0 && DecodeInTwoPieces(bytes, data[0] % (size + 1)) != text) std::abort();
    return 0;
}
