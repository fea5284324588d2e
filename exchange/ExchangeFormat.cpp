#include "ExchangeFormat.h"

#include "CodePageTables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ExchangeFormat {
namespace {

// Blocks staged at once on the stack between the engine and the hex coder.
constexpr std::size_t StagedBlocks = 512;

// What a byte of pasted cipher text is, for every byte value.
enum class HexInputClass : std::uint8_t { Other, Digit, Space };
constexpr std::array<HexInputClass, 256> HexInputClasses = [] {
    std::array<HexInputClass, 256> classes{};
    for (const char c : std::string_view("0123456789ABCDEFabcdef"))
        classes[static_cast<unsigned char>(c)] = HexInputClass::Digit;
    for (const char c : std::string_view(" \t\r\n\v\f"))
        classes[static_cast<unsigned char>(c)] = HexInputClass::Space;
    return classes;
}();

HexInputClass ClassOf(char byte) {
    return HexInputClasses[static_cast<unsigned char>(byte)];
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::span<std::uint8_t> BytesOf(std::string& text, std::size_t from, std::size_t size) {
    return {reinterpret_cast<std::uint8_t*>(text.data() + from), size};
}

// Appends the hex of whole blocks to hex.
void AppendHexOfBlocks(const DesKey& key, std::span<const std::uint8_t> blocks, std::string& hex) {
    const std::size_t start = hex.size();
    hex.resize(start + 2 * blocks.size());
    EncipherBlocksToHex(key, blocks, std::span(hex.data() + start, 2 * blocks.size()));
}

}  // namespace

bool IsWhiteSpace(char byte) {
    return ClassOf(byte) == HexInputClass::Space;
}

std::string_view Trim(std::string_view text) {
    const auto isBlank = [](char byte) { return static_cast<unsigned char>(byte) <= 32; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

void EncipherBlocksToHex(const DesKey& key, std::span<const std::uint8_t> blocks,
                         std::span<char> hex) {
    Unit_DESCrypt::ExpandKey(key, true);
    alignas(64) std::uint8_t cipher[StagedBlocks * BlockSize];
    for (std::size_t done = 0; done < blocks.size(); done += sizeof cipher) {
        const std::size_t count = std::min(sizeof cipher, blocks.size() - done);
        Unit_DESCrypt::CryptBlocks(blocks.subspan(done, count), std::span(cipher, count));
        Unit_DESCrypt::EncodeHexUpper(std::span(cipher, count), hex.subspan(2 * done, 2 * count));
    }
}

void DecipherBlocks(const DesKey& key, std::span<std::uint8_t> blocks) {
    Unit_DESCrypt::ExpandKey(key, false);
    Unit_DESCrypt::CryptBlocks(blocks, blocks);
}

// ---- StreamEncryptor --------------------------------------------------------------------------

StreamEncryptor::StreamEncryptor(std::string_view password)
    : key_(Unit_DESCrypt::FoldPassword(password)) {}

void StreamEncryptor::Feed(std::string_view message, std::string& hex) {
    std::span<const std::uint8_t> bytes = BytesOf(message);
    if (!bytes.empty()) empty_ = false;
    if (heldSize_ > 0) {
        const std::size_t taken = std::min(bytes.size(), BlockSize - heldSize_);
        std::memcpy(held_ + heldSize_, bytes.data(), taken);
        heldSize_ += taken;
        bytes = bytes.subspan(taken);
        if (heldSize_ < BlockSize) return;
        AppendHexOfBlocks(key_, held_, hex);
        heldSize_ = 0;
    }
    const std::size_t whole = bytes.size() / BlockSize * BlockSize;
    AppendHexOfBlocks(key_, bytes.first(whole), hex);
    heldSize_ = bytes.size() - whole;
    std::memcpy(held_, bytes.data() + whole, heldSize_);
}

void StreamEncryptor::Finish(std::string& hex) {
    if (heldSize_ == 0 && !empty_) return;
    std::memset(held_ + heldSize_, 0, BlockSize - heldSize_);
    AppendHexOfBlocks(key_, held_, hex);
    heldSize_ = 0;
}

// ---- StreamDecryptor --------------------------------------------------------------------------

StreamDecryptor::StreamDecryptor(std::string_view password)
    : key_(Unit_DESCrypt::FoldPassword(password)) {}

void StreamDecryptor::DecipherWholeBlocks(std::size_t filled, std::string& text) {
    const std::size_t whole = filled / BlockSize * BlockSize;
    const std::span<std::uint8_t> blocks = BytesOf(pending_, 0, whole);
    DecipherBlocks(key_, blocks);
    std::size_t kept = whole;
    if (!ended_) {
        const void* zero = std::memchr(blocks.data(), 0, whole);
        if (zero != nullptr) {
            kept = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - blocks.data());
            ended_ = true;
        }
        text.append(pending_, 0, kept);
    } else {
        kept = 0;
    }
    if (ended_ && !dataAfterEnd_) {
        dataAfterEnd_ = std::any_of(blocks.begin() + static_cast<std::ptrdiff_t>(kept),
                                    blocks.end(), [](std::uint8_t byte) { return byte != 0; });
    }
    pending_.erase(0, whole);
    pending_.resize(filled - whole);
}

std::optional<BadByte> StreamDecryptor::Feed(std::string_view hex, std::string& text) {
    std::size_t filled = pending_.size();
    pending_.resize(filled + (hex.size() + 1) / 2 + 1);
    const auto decode = [&](std::string_view digits) {
        const auto read =
            Unit_DESCrypt::DecodeHex(digits, BytesOf(pending_, filled, pending_.size() - filled));
        filled += read.bytesWritten;
        return read;
    };
    std::optional<BadByte> bad;
    for (std::size_t i = 0; i < hex.size() && !bad;) {
        const HexInputClass inputClass = ClassOf(hex[i]);
        if (inputClass == HexInputClass::Other) {
            bad = BadByte{offset_ + i, static_cast<unsigned char>(hex[i])};
        } else if (inputClass == HexInputClass::Space) {
            ++i;
        } else if (oddDigit_) {
            const char pair[2] = {*oddDigit_, hex[i]};
            decode({pair, 2});
            oddDigit_.reset();
            ++digits_;
            ++i;
        } else {
            // A run of digits, read pair by pair up to the first other byte; a digit that could
            // not be paired waits for the next one.
            const auto read = decode(hex.substr(i, (hex.size() - i) / 2 * 2));
            digits_ += read.digitsRead;
            i += read.digitsRead;
            if (read.digitsRead > 2 * read.bytesWritten) {
                oddDigit_ = hex[i - 1];
            } else if (i + 1 == hex.size() && ClassOf(hex[i]) == HexInputClass::Digit) {
                oddDigit_ = hex[i];
                ++digits_;
                ++i;
            }
        }
    }
    offset_ += hex.size();
    DecipherWholeBlocks(filled, text);
    return bad;
}

Verdict StreamDecryptor::Finish(std::string& text) {
    std::size_t filled = pending_.size();
    if (oddDigit_) {
        pending_.resize(filled + 1);
        Unit_DESCrypt::DecodeHex({&*oddDigit_, 1}, BytesOf(pending_, filled, 1));
        ++filled;
        oddDigit_.reset();
    }
    if (filled > 0) {
        pending_.resize(BlockSize, '\0');
        DecipherWholeBlocks(BlockSize, text);
    }
    if (digits_ == 0) return Verdict::Empty;
    if (digits_ % DigitsPerBlock != 0) return Verdict::NotWholeBlocks;
    if (dataAfterEnd_) return Verdict::DataAfterEnd;
    return Verdict::Whole;
}

std::optional<std::string> DecryptPastedHex(std::string_view hexText, std::string_view password) {
    StreamDecryptor decryptor(password);
    std::string text;
    if (decryptor.Feed(hexText, text)) return std::nullopt;
    if (decryptor.Finish(text) == Verdict::Empty) return std::nullopt;
    return text;
}

// ---- TextCheck --------------------------------------------------------------------------------

namespace {

// Bytes that may stand in a text although they are below 32: tab, LF and CR.
constexpr bool IsAllowedControl(std::uint8_t byte) {
    return byte == '\t' || byte == '\n' || byte == '\r';
}

constexpr bool IsLead(std::uint8_t byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
constexpr bool IsTrail(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}
constexpr bool IsFourByteDigit(std::uint8_t byte) {
    return byte >= 0x30 && byte <= 0x39;
}

// Whether a well-formed four-byte code carries a character: a BMP one the code page lacks (U+FFFD
// itself included), or one of the supplementary planes.
bool FourByteCodeCarriesCharacter(const std::uint8_t* code) {
    const std::uint32_t index = ((code[0] - 0x81U) * 10 + (code[1] - 0x30U)) * 1260 +
                                (code[2] - 0x81U) * 10 + (code[3] - 0x30U);
    if (index >= CodePage::FourByteSupplementaryStart)
        return index - CodePage::FourByteSupplementaryStart < 0x100000;
    if (index >= CodePage::FourByteBmpCount) return false;
    const CodePage::Tables& tables = CodePage::CodePageTables;
    return tables.fourByteCharacter[index] != CodePage::ReplacementCharacter ||
           index == tables.fourByteIndex[CodePage::ReplacementCharacter];
}

// How many bytes the code that begins with `bytes` takes: 1 to 4; 0 when they form no
// character; -1 when they might, but end too soon to tell.
int CodeLength(const std::uint8_t* bytes, std::size_t size) {
    const std::uint8_t lead = bytes[0];
    if (lead < 0x20) return IsAllowedControl(lead) ? 1 : 0;
    if (lead == 0x7F) return 0;
    if (lead < 0x80 || lead == 0x80 || lead == 0xFF) return 1;
    if (size < 2) return -1;
    if (IsTrail(bytes[1])) return 2;
    if (!IsFourByteDigit(bytes[1])) return 0;
    if (size < 3) return -1;
    if (!IsLead(bytes[2])) return 0;
    if (size < 4) return -1;
    if (!IsFourByteDigit(bytes[3])) return 0;
    return FourByteCodeCarriesCharacter(bytes) ? 4 : 0;
}

}  // namespace

bool TextCheck::Feed(std::string_view piece) {
    std::span<const std::uint8_t> bytes = BytesOf(piece);
    // A code cut by the end of the last piece is completed from this one first.
    while (!failed_ && heldSize_ > 0 && !bytes.empty()) {
        held_[heldSize_++] = bytes.front();
        bytes = bytes.subspan(1);
        const int length = CodeLength(held_, heldSize_);
        if (length == 0) failed_ = true;
        if (length > 0) heldSize_ = 0;
    }
    std::size_t i = 0;
    while (!failed_ && i < bytes.size()) {
        // Plain ASCII text, the common case, one byte at a time without a table.
        const std::uint8_t byte = bytes[i];
        if (byte >= 0x20 && byte < 0x7F) {
            ++i;
            continue;
        }
        const int length = CodeLength(bytes.data() + i, bytes.size() - i);
        if (length == 0) failed_ = true;
        if (length < 0) {
            heldSize_ = bytes.size() - i;
            std::memcpy(held_, bytes.data() + i, heldSize_);
            break;
        }
        i += static_cast<std::size_t>(length);
    }
    return !failed_;
}

bool TextCheck::Finish() {
    if (heldSize_ > 0) failed_ = true;
    return !failed_;
}

}  // namespace ExchangeFormat
