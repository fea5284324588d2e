// The text layer: password folding, zero-filled ECB blocks and the hex exchange format.
//
// Both text operations expand the key once and then hand the engine a whole batch at a time:
// encryption enciphers full batches straight from the text into a stack buffer, writes their hex
// into another and appends that to the result; decryption reads a batch of hex into a stack
// buffer, deciphers it there and appends it. Each result is written once, while its batch is
// still in the first-level cache; only the last, short batch of a text is copied to be filled up.

#include "EngineForms.h"
#include "Unit_DESCrypt.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Unit_DESCrypt {
namespace {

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

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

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

DesKey FoldPassword(std::string_view Password) {
    DesKey key{};
    for (std::size_t k = 1; k <= Password.size(); ++k) {
        key[k % 8] =
            static_cast<std::uint8_t>(key[k % 8] + static_cast<std::uint8_t>(Password[k - 1]));
    }
    return key;
}

namespace {

// EncryptTextToHex with the digits going to `output`, which has End() (where the next digits go)
// and Append(digits, count).
template <class Output>
void EncryptToOutput(std::string_view PlainText, std::string_view Password, Output& output) {
    ExpandKey(FoldPassword(Password), true);
    const std::size_t batchBytes = Forms::Active().batchBlocks * BlockSize;
    const Forms::HexKernels& hexKernels = Forms::ActiveHex();
    const std::span<const std::uint8_t> text = BytesOf(PlainText);
    alignas(64) std::uint8_t cipher[Forms::MaxBatchBlocks * BlockSize];
    alignas(64) char digits[2 * Forms::MaxBatchBlocks * BlockSize];

    std::size_t done = 0;
    for (; text.size() - done >= batchBytes; done += batchBytes) {
        // The batch's hex lands in memory no cache holds yet; fetching it now overlaps that wait
        // with the enciphering.
        for (std::size_t line = 0; line < 2 * batchBytes; line += 64)
            __builtin_prefetch(output.End() + line, 1);
        CryptBlocks(text.subspan(done, batchBytes), std::span(cipher, batchBytes));
        hexKernels.encode(cipher, batchBytes, digits);
        output.Append(digits, 2 * batchBytes);
    }
    // The rest, at least one block: the last block filled up with zero bytes.
    const std::size_t restBytes = HexLengthOfText(text.size()) / 2 - done;
    std::memset(cipher, 0, restBytes);
    std::memcpy(cipher, text.data() + done, text.size() - done);
    CryptBlocks(std::span(cipher, restBytes), std::span(cipher, restBytes));
    hexKernels.encode(cipher, restBytes, digits);
    output.Append(digits, 2 * restBytes);
}

}  // namespace

std::string EncryptTextToHex(std::string_view PlainText, std::string_view Password) {
    struct {
        std::string hex;
        char* End() { return hex.data() + hex.size(); }
        void Append(const char* digits, std::size_t count) { hex.append(digits, count); }
    } output;
    output.hex.reserve(HexLengthOfText(PlainText.size()));
    EncryptToOutput(PlainText, Password, output);
    return std::move(output.hex);
}

void EncryptTextToHex(std::string_view PlainText, std::string_view Password, std::span<char> Hex) {
    struct {
        char* end;
        char* End() const { return end; }
        void Append(const char* digits, std::size_t count) {
            std::memcpy(end, digits, count);
            end += count;
        }
    } output{Hex.data()};
    EncryptToOutput(PlainText, Password, output);
}

std::string DecryptHexToText(std::string_view HexText, std::string_view Password) {
    ExpandKey(FoldPassword(Password), false);
    if (HexText.empty()) return {};
    const std::size_t batchBytes = Forms::Active().batchBlocks * BlockSize;
    const std::size_t byteCount = (HexText.size() + 1) / 2;

    std::string text;
    text.reserve(byteCount);
    alignas(64) std::uint8_t bytes[Forms::MaxBatchBlocks * BlockSize];
    // Once a zero byte has ended the text, the rest of the hex is still read but not deciphered:
    // a malformed text gives the empty result wherever its fault lies.
    bool ended = false;
    for (std::size_t done = 0; done < byteCount; done += batchBytes) {
        const std::size_t count = std::min(batchBytes, byteCount - done);
        const std::size_t wholeBlocks = (count + BlockSize - 1) / BlockSize * BlockSize;
        std::memset(bytes + count, 0, wholeBlocks - count);
        if (!DecodeHex(HexText.substr(2 * done, 2 * count), std::span(bytes, count)).ok) return {};
        if (ended) continue;
        // As in EncryptTextToHex: the text's next part is fetched while the batch is deciphered.
        for (std::size_t line = 0; line < count; line += 64)
            __builtin_prefetch(text.data() + text.size() + line, 1);
        CryptBlocks(std::span(bytes, wholeBlocks), std::span(bytes, wholeBlocks));
        const auto* zero = static_cast<const std::uint8_t*>(std::memchr(bytes, 0, wholeBlocks));
        ended = zero != nullptr;
        text.append(reinterpret_cast<const char*>(bytes),
                    ended ? static_cast<std::size_t>(zero - bytes) : wholeBlocks);
    }
    return text;
}

}  // namespace Unit_DESCrypt
