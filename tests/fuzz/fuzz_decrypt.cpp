// Whatever a stranger pastes, deciphering returns what deciphering block by block gives: every
// 8-byte block of the hex (the last filled up with zero bytes) through CryptBlock, cut before the
// first zero byte, or the empty text when any character is no hex digit. And a text enciphered
// under the same password comes back whole up to its first zero byte.
//
// Input layout: the first byte is the password's length, then the password, then the cipher text.

#include "Unit_DESCrypt.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string DecryptBlockByBlock(std::string_view hex, std::string_view password) {
    const std::size_t blocks = ((hex.size() + 1) / 2 + 7) / 8;
    std::vector<std::uint8_t> bytes(8 * blocks, 0);
    if (!Unit_DESCrypt::DecodeHex(hex, bytes).ok) return {};
    Unit_DESCrypt::ExpandKey(Unit_DESCrypt::FoldPassword(password), false);
    std::string plain;
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
        Unit_DESCrypt::DesBlock block;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 8, block.begin());
        Unit_DESCrypt::CryptBlock(block, block);
        for (const std::uint8_t byte : block) {
            if (byte == 0) return plain;
            plain += static_cast<char>(byte);
        }
    }
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t passwordLength = std::min<std::size_t>(data[0], input.size());
    const std::string_view password = input.substr(0, passwordLength);
    const std::string_view hex = input.substr(passwordLength);

    if (Unit_DESCrypt::DecryptHexToText(hex, password) != DecryptBlockByBlock(hex, password))
        std::abort();

    const std::string_view message = hex.substr(0, hex.find('\0'));
    const std::string cipher = Unit_DESCrypt::EncryptTextToHex(message, password);
    if (Unit_DESCrypt::DecryptHexToText(cipher, password) != message) std::abort();
    return 0;
}
