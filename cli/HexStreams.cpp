// The chunked forms of the text layer. Both directions carry across chunk edges only what a
// chunk cannot finish: the bytes of a block not yet whole, an odd hex digit, and what the code
// page's stream converters hold back (a cut UTF-8 sequence or code-page code, a CR before LF).

#include "HexStreams.h"

#include "CodePage.h"
#include "Failures.h"
#include "FileDescriptorIo.h"
#include "Unit_DESCrypt.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace Cli {
namespace {

using Unit_DESCrypt::BlockSize;

std::string_view AsText(const std::uint8_t* bytes, std::size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

// What a byte of the hex input is: for every byte value, a digit, white space to skip, or neither.
enum class HexInputClass : std::uint8_t { Other, Digit, Space };
constexpr std::array<HexInputClass, 256> HexInputClasses = [] {
    std::array<HexInputClass, 256> classes{};
    for (const char c : std::string_view("0123456789ABCDEFabcdef")) classes[static_cast<unsigned char>(c)] = HexInputClass::Digit;
    for (const char c : std::string_view(" \t\r\n\v\f")) classes[static_cast<unsigned char>(c)] = HexInputClass::Space;
    return classes;
}();

std::string DescribeBadByte(unsigned char byte, std::uint64_t offset) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string description = "byte " + std::to_string(offset) + " of the input (0x";
    description += Digits[byte >> 4];
    description += Digits[byte & 0xF];
    if (byte > 32 && byte < 127) description += std::string(" '") + static_cast<char>(byte) + "'";
    return description + ") is neither a hex digit nor white space";
}

// Writes deciphered bytes up to the first zero byte, through the code page when converting.
class PlainTextSink {
public:
    PlainTextSink(int output, bool convertText, std::size_t maxPiece)
        : output_(output), convertText_(convertText),
          text_(convertText ? CodePage::StreamDecoder::MaxOutputSize(maxPiece) : 0) {}

    // Writes bytes up to their first zero byte; returns false once a zero byte has ended the text.
    bool Write(const std::uint8_t* bytes, std::size_t size) {
        const void* zero = std::memchr(bytes, 0, size);
        const std::size_t kept = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes) : size;
        if (convertText_) {
            const char* end = decoder_.Feed(AsText(bytes, kept), text_.data());
            WriteAll(output_, {text_.data(), static_cast<std::size_t>(end - text_.data())});
        } else {
            WriteAll(output_, AsText(bytes, kept));
        }
        return zero == nullptr;
    }

    // Writes what the code page held back at the end of the text.
    void Finish() {
        if (!convertText_) return;
        const char* end = decoder_.Finish(text_.data());
        WriteAll(output_, {text_.data(), static_cast<std::size_t>(end - text_.data())});
    }

private:
    int output_;
    bool convertText_;
    CodePage::StreamDecoder decoder_;
    std::vector<char> text_;
};

}  // namespace

void EncryptStream(int input, int output, std::string_view key, bool convertText, std::size_t chunkSize) {
    Unit_DESCrypt::ExpandKey(Unit_DESCrypt::FoldPassword(key), true);

    // message holds the bytes of an unfinished block, then what the chunk adds.
    std::vector<char> chunk(convertText ? chunkSize : 0);
    const std::size_t maxAdded = convertText ? CodePage::StreamEncoder::MaxOutputSize(chunkSize) : chunkSize;
    std::vector<std::uint8_t> message(BlockSize + maxAdded);
    std::vector<char> hex(2 * message.size());
    CodePage::StreamEncoder encoder(CodePage::LeadingByteOrderMark::Drop);
    std::size_t carried = 0;
    std::uint64_t messageSize = 0;

    // Enciphers the whole blocks among the first filled bytes of message and keeps the rest.
    const auto encipherWholeBlocks = [&](std::size_t filled) {
        const std::size_t whole = filled / BlockSize * BlockSize;
        Unit_DESCrypt::CryptBlocks({message.data(), whole}, {message.data(), whole});
        Unit_DESCrypt::EncodeHexUpper({message.data(), whole}, {hex.data(), 2 * whole});
        WriteAll(output, {hex.data(), 2 * whole});
        carried = filled - whole;
        std::memmove(message.data(), message.data() + whole, carried);
    };

    for (bool atEnd = false; !atEnd;) {
        char* added = reinterpret_cast<char*>(message.data() + carried);
        std::size_t addedSize;
        if (convertText) {
            const std::size_t got = ReadFully(input, chunk, "the message");
            atEnd = got < chunkSize;
            char* end = encoder.Feed({chunk.data(), got}, added);
            if (atEnd) end = encoder.Finish(end);
            addedSize = static_cast<std::size_t>(end - added);
        } else {
            addedSize = ReadFully(input, {added, chunkSize}, "the message");
            atEnd = addedSize < chunkSize;
        }
        messageSize += addedSize;
        encipherWholeBlocks(carried + addedSize);
    }

    // The last block is filled up with zero bytes; the empty message makes one zero block.
    if (carried > 0 || messageSize == 0) {
        std::memset(message.data() + carried, 0, BlockSize - carried);
        encipherWholeBlocks(BlockSize);
    }
    WriteAll(output, "\n");
}

void DecryptStream(int input, int output, std::string_view key, bool convertText, std::size_t chunkSize) {
    Unit_DESCrypt::ExpandKey(Unit_DESCrypt::FoldPassword(key), false);

    std::vector<char> chunk(chunkSize);
    // blocks holds the bytes of an unfinished block, then the bytes the chunk's digits give.
    std::vector<std::uint8_t> blocks(BlockSize + (chunkSize + 1) / 2);
    PlainTextSink sink(output, convertText, blocks.size());
    std::optional<char> oddDigit;  // a digit whose partner is still to come
    std::size_t carried = 0;
    std::uint64_t offset = 0;
    bool textGoesOn = true;

    // Deciphers the whole blocks among the first filled bytes of blocks and keeps the rest.
    const auto decipherWholeBlocks = [&](std::size_t filled) {
        const std::size_t whole = filled / BlockSize * BlockSize;
        Unit_DESCrypt::CryptBlocks({blocks.data(), whole}, {blocks.data(), whole});
        textGoesOn = sink.Write(blocks.data(), whole);
        carried = filled - whole;
        std::memmove(blocks.data(), blocks.data() + whole, carried);
    };
    const auto decodeDigits = [&](std::string_view digits, std::size_t filled) {
        return Unit_DESCrypt::DecodeHex(digits, {blocks.data() + filled, blocks.size() - filled});
    };

    for (bool atEnd = false; !atEnd;) {
        const std::size_t got = ReadFully(input, chunk, "the cipher text");
        atEnd = got < chunkSize;
        std::size_t filled = carried;
        for (std::size_t i = 0; i < got;) {
            const char c = chunk[i];
            const HexInputClass inputClass = HexInputClasses[static_cast<unsigned char>(c)];
            if (inputClass == HexInputClass::Other) throw RunError(DescribeBadByte(static_cast<unsigned char>(c), offset + i));
            if (inputClass == HexInputClass::Space) {
                ++i;
            } else if (oddDigit) {
                const char pair[2] = {*oddDigit, c};
                filled += decodeDigits({pair, 2}, filled).bytesWritten;
                oddDigit.reset();
                ++i;
            } else if (i + 1 == got) {
                oddDigit = c;
                ++i;
            } else {
                // A run of digits: DecodeHex reads it pair by pair up to the first other byte. A
                // digit it read but could not pair waits for the next digit.
                const auto read = decodeDigits({chunk.data() + i, (got - i) / 2 * 2}, filled);
                filled += read.bytesWritten;
                if (read.digitsRead > 2 * read.bytesWritten) oddDigit = chunk[i + read.digitsRead - 1];
                i += read.digitsRead;
            }
        }
        offset += got;
        if (atEnd && oddDigit) filled += decodeDigits({&*oddDigit, 1}, filled).bytesWritten;
        // After the first zero byte only the form of the rest of the input is checked.
        if (textGoesOn) decipherWholeBlocks(filled);
    }

    // A short last block is filled up with zero bytes; all eight bytes it deciphers to count.
    if (textGoesOn && carried > 0) {
        std::memset(blocks.data() + carried, 0, BlockSize - carried);
        decipherWholeBlocks(BlockSize);
    }
    sink.Finish();
}

}  // namespace Cli
