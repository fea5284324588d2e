#include "TextCipher.h"

#include "ExchangeFormat.h"

#include <utility>

namespace Unit_DESCrypt {

using ExchangeFormat::Encoding;

std::string EncryptTextToHex(std::string_view PlainText, std::string_view Password) {
    return ExchangeFormat::EncryptMessage(PlainText, FoldPassword(Password), Encoding::CodePage);
}

std::string DecryptHexToText(std::string_view HexText, std::string_view Password) {
    // Hex digits alone. The format's reader skips white space and stops at any other byte that is
    // no digit (NotHex); white space, and every other byte at or below 32 in its low seven bits,
    // is what the count of digits among blanks leaves uncounted.
    if (HexText.empty() || CountHexDigitsAmongBlanks(HexText) != HexText.size()) return {};
    ExchangeFormat::DecryptedMessage decrypted =
        ExchangeFormat::DecryptMessage(HexText, FoldPassword(Password), Encoding::CodePage);
    if (decrypted.verdict == ExchangeFormat::Verdict::NotHex) return {};
    return std::move(decrypted.message);
}

}  // namespace Unit_DESCrypt
