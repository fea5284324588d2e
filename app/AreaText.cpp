/*
 * Prepares text-area bytes for the DES cipher: trims both ends, or strips white space throughout
 * pasted hex before decrypting it.
 */
#include "AreaText.h"

#include "Unit_DESCrypt.h"

#include <algorithm>
#include <iterator>

namespace AreaText {
namespace {

constexpr bool IsTrimmed(char byte) {
    // A char may be signed: without the cast, byte 0xE4 would be negative and count as trimmable.
    return static_cast<unsigned char>(byte) <= 32;
}

constexpr bool IsWhiteSpace(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
    // The result points into the caller's bytes and must not outlive them.
    return text;
}

std::string DropWhiteSpace(std::string_view hexText) {
    std::string kept;
    kept.reserve(hexText.size());
    std::copy_if(hexText.begin(), hexText.end(), std::back_inserter(kept),
                 [](char byte) { return !IsWhiteSpace(byte); });
    return kept;
}

std::string DecryptPastedHex(std::string_view hexText, std::string_view password) {
    return Unit_DESCrypt::DecryptHexToText(DropWhiteSpace(hexText), password);
}

}  // namespace AreaText
