// Whatever a stranger pastes, deciphering returns what an independent decipherer gives: OpenSSL's
// DES on the digits read by a plain reader of this target's own, cut at the first zero byte. Both
// the cipher core's whole-text function and the exchange format's stream (fed in pieces, white
// space skipped) are held against it. Inputs run to several batches of the widest engine form.
//
// Input layout: the first byte is the password's length, the second the stream's piece size,
// then the password, then the cipher text.

#include "ExchangeFormat.h"
#include "Oracle.h"
#include "TextCipher.h"
#include "Unit_DESCrypt.h"

#include <openssl/des.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each byte's value as a hex digit, or -1.
constexpr auto DigitValues = [] {
    std::array<int, 256> values{};
    values.fill(-1);
    for (int d = 0; d < 16; ++d) values[static_cast<unsigned char>("0123456789abcdef"[d])] = d;
    for (int d = 10; d < 16; ++d) values[static_cast<unsigned char>("ABCDEF"[d - 10])] = d;
    return values;
}();

// The bytes the digits stand for, a lone last digit d as 0d; nothing when a byte is no digit.
ORACLE std::optional<std::string> ReadDigits(std::string_view hex) {
    std::string bytes((hex.size() + 1) / 2, '\0');
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = DigitValues[static_cast<unsigned char>(hex[i])];
        if (i + 1 == hex.size()) {
            if (high < 0) return std::nullopt;
            bytes[i / 2] = static_cast<char>(high);
            break;
        }
        const int low = DigitValues[static_cast<unsigned char>(hex[i + 1])];
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i / 2] = static_cast<char>(high << 4 | low);
    }
    return bytes;
}

ORACLE bool HasWhiteSpace(std::string_view text) {
    for (const char blank : {' ', '\t', '\r', '\n', '\v', '\f'})
        if (std::memchr(text.data(), blank, text.size()) != nullptr) return true;
    return false;
}

// OpenSSL's deciphering of zero-filled blocks under the folded password, cut at the first zero.
ORACLE std::string OpenSslDecipher(std::string bytes, std::string_view password) {
    DES_cblock key{};
    for (std::size_t k = 1; k <= password.size(); ++k) {
        key[k % 8] =
            static_cast<unsigned char>(key[k % 8] + static_cast<unsigned char>(password[k - 1]));
    }
    DES_key_schedule schedule;
    DES_set_key_unchecked(&key, &schedule);
    bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
        DES_cblock block;
        std::memcpy(block, bytes.data() + at, 8);
        DES_ecb_encrypt(&block, &block, &schedule, DES_DECRYPT);
        std::memcpy(bytes.data() + at, block, 8);
    }
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t passwordLength = std::min<std::size_t>(data[0], input.size());
    const std::size_t pieceSize = 1 + data[1] * 37U;
    const std::string_view password = input.substr(0, passwordLength);
    const std::string_view hex = input.substr(passwordLength);

    const std::optional<std::string> digits = hex.empty() ? std::nullopt : ReadDigits(hex);
    const std::string expected = digits ? OpenSslDecipher(*digits, password) : std::string();
    if (Unit_DESCrypt::DecryptHexToText(hex, password) != expected) std::abort();

    // The stream skips white space; without any, it must agree with the oracle as well.
    ExchangeFormat::MessageDecryptor decryptor(Unit_DESCrypt::FoldPassword(password),
                                               ExchangeFormat::Encoding::CodePage);
    std::string streamed;
    for (std::size_t at = 0; at < hex.size(); at += pieceSize)
        decryptor.Feed(hex.substr(at, pieceSize), streamed);
    const bool hasWhiteSpace = HasWhiteSpace(hex);
    decryptor.Finish(streamed);
    const bool bad = decryptor.FirstBadByte().has_value();
    if (!hasWhiteSpace && (bad != (!digits && !hex.empty()))) std::abort();
    if (!hasWhiteSpace && !bad && streamed != expected) std::abort();
    return 0;
}
