// The text layer: password folding, zero-filled ECB blocks and the hex exchange format.

#include "Unit_DESCrypt.h"

#include <algorithm>
#include <vector>

namespace Unit_DESCrypt {
namespace {

constexpr char UpperDigits[] = "0123456789ABCDEF";

// The value of a hex digit, or -1.
constexpr int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

void EncodeHexUpper(std::span<const std::uint8_t> bytes, std::span<char> digits) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        digits[2 * i] = UpperDigits[bytes[i] >> 4];
        digits[2 * i + 1] = UpperDigits[bytes[i] & 0xF];
    }
}

HexReadResult DecodeHex(std::string_view digits, std::span<std::uint8_t> bytes) {
    HexReadResult result;
    while (result.digitsRead < digits.size()) {
        const int high = DigitValue(digits[result.digitsRead]);
        if (high < 0) return {result.digitsRead, result.bytesWritten, false};
        if (result.digitsRead + 1 == digits.size()) {
            bytes[result.bytesWritten++] = static_cast<std::uint8_t>(high);
            result.digitsRead += 1;
            break;
        }
        const int low = DigitValue(digits[result.digitsRead + 1]);
        if (low < 0) return {result.digitsRead + 1, result.bytesWritten, false};
        bytes[result.bytesWritten++] = static_cast<std::uint8_t>(high << 4 | low);
        result.digitsRead += 2;
    }
    return result;
}

DesKey FoldPassword(std::string_view Password) {
    DesKey key{};
    for (std::size_t k = 1; k <= Password.size(); ++k) {
        key[k % 8] = static_cast<std::uint8_t>(key[k % 8] + static_cast<std::uint8_t>(Password[k - 1]));
    }
    return key;
}

std::string EncryptTextToHex(std::string_view PlainText, std::string_view Password) {
    ExpandKey(FoldPassword(Password), true);

    const std::size_t blocks = std::max<std::size_t>(1, (PlainText.size() + 7) / 8);
    std::vector<std::uint8_t> buffer(blocks * BlockSize, 0);
    std::copy(PlainText.begin(), PlainText.end(), buffer.begin());
    CryptBlocks(buffer, buffer);

    std::string hex(2 * buffer.size(), '\0');
    EncodeHexUpper(buffer, hex);
    return hex;
}

std::string DecryptHexToText(std::string_view HexText, std::string_view Password) {
    ExpandKey(FoldPassword(Password), false);
    if (HexText.empty()) return {};

    const std::size_t byteCount = (HexText.size() + 1) / 2;
    std::vector<std::uint8_t> buffer((byteCount + 7) / 8 * BlockSize, 0);
    if (!DecodeHex(HexText, buffer).ok) return {};
    CryptBlocks(buffer, buffer);

    const auto end = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
    return {buffer.begin(), end};
}

}  // namespace Unit_DESCrypt
