#include "TextCipher.h"

#include "ExchangeFormat.h"

#include <utility>

namespace Unit_DESCrypt {

using ExchangeFormat::Encoding;

std::string EncryptTextToHex(std::string_view PlainText, std::string_view Password) {
    return ExchangeFormat::EncryptMessage(PlainText, FoldPassword(Password), Encoding::CodePage);
}

std::string DecryptHexToText(std::string_view HexText, std::string_view Password) {
    ExchangeFormat::DecryptedMessage decrypted =
        ExchangeFormat::DecryptMessage(HexText, FoldPassword(Password), Encoding::CodePage);
    // Hex digits alone: the format's reader skips white space and stops at any other byte that is
    // no digit, and counts neither.
    if (decrypted.digits != HexText.size()) return {};
    return std::move(decrypted.message);
}

}  // namespace Unit_DESCrypt
