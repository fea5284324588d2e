// Whatever a stranger pastes, deciphering returns, never holds a zero byte, and a text enciphered
// under the same password comes back whole up to its first zero byte.
//
// Input layout: the first byte is the password's length, then the password, then the cipher text.

#include "Unit_DESCrypt.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t passwordLength = std::min<std::size_t>(data[0], input.size());
    const std::string_view password = input.substr(0, passwordLength);
    const std::string_view hex = input.substr(passwordLength);

    const std::string plain = Unit_DESCrypt::DecryptHexToText(hex, password);
    if (plain.find('\0') != std::string::npos) std::abort();
    if (plain.size() > (hex.size() + 1) / 2 + 7) std::abort();

    const std::string_view message = hex.substr(0, hex.find('\0'));
    const std::string cipher = Unit_DESCrypt::EncryptTextToHex(message, password);
    if (Unit_DESCrypt::DecryptHexToText(cipher, password) != message) std::abort();
    return 0;
}
