// Both directions hand the exchange format's streams one chunk at a time; what a chunk cannot
// finish (a block not yet whole, an odd digit, a UTF-8 sequence or code-page code cut by the
// chunk's end, a CR before LF) is carried by the streams and the codec's converters.

#include "HexStreams.h"

#include "CodePage.h"
#include "ExchangeFormat.h"
#include "Failures.h"
#include "FileDescriptorIo.h"
#include "Utf8Check.h"

#include <cstring>
#include <string>
#include <vector>

namespace Cli {
namespace {

std::string DescribeBadByte(const ExchangeFormat::BadByte& bad) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string description = "byte " + std::to_string(bad.offset) + " of the input (0x";
    description += Digits[bad.value >> 4];
    description += Digits[bad.value & 0xF];
    if (bad.value > 32 && bad.value < 127) {
        description += std::string(" '") + static_cast<char>(bad.value) + "'";
    }
    return description + ") is neither a hex digit nor white space";
}

[[noreturn]] void ThrowWrongKey(std::string_view cause) {
    throw RunError(std::string(WrongKeyMessage) + " (" + std::string(cause) + ")");
}

// Checks deciphered code-page bytes and writes them, through the codec when converting.
class PlainTextSink {
public:
    PlainTextSink(int output, bool convertText) : output_(output), convertText_(convertText) {}

    void Write(std::string_view bytes) {
        if (!convertText_) {
            WriteAll(output_, bytes);
            return;
        }
        if (!check_.Feed(bytes)) ThrowNoText();
        text_.resize(CodePage::StreamDecoder::MaxOutputSize(bytes.size()));
        const char* end = decoder_.Feed(bytes, text_.data());
        WriteAll(output_, {text_.data(), static_cast<std::size_t>(end - text_.data())});
    }

    void Finish() {
        if (!convertText_) return;
        if (!check_.Finish()) ThrowNoText();
        text_.resize(CodePage::StreamDecoder::MaxOutputSize(0));
        const char* end = decoder_.Finish(text_.data());
        WriteAll(output_, {text_.data(), static_cast<std::size_t>(end - text_.data())});
    }

private:
    [[noreturn]] static void ThrowNoText() {
        ThrowWrongKey("the deciphered bytes are no text in code page 936");
    }

    int output_;
    bool convertText_;
    ExchangeFormat::TextCheck check_;
    CodePage::StreamDecoder decoder_;
    std::string text_;
};

}  // namespace

void EncryptStream(int input, int output, std::string_view key, bool convertText,
                   std::size_t chunkSize) {
    ExchangeFormat::StreamEncryptor encryptor(key);
    CodePage::StreamEncoder encoder(CodePage::LeadingByteOrderMark::Drop);
    Utf8Check utf8;
    std::vector<char> chunk(chunkSize);
    std::string codePage;
    std::string hex;
    std::uint64_t offset = 0;

    for (bool atEnd = false; !atEnd;) {
        const std::size_t got = ReadFully(input, chunk, "the message");
        atEnd = got < chunkSize;
        const std::string_view piece(chunk.data(), got);
        if (const void* zero = std::memchr(piece.data(), 0, got)) {
            const auto at =
                offset + static_cast<std::uint64_t>(static_cast<const char*>(zero) - piece.data());
            throw RunError("byte " + std::to_string(at) +
                           " of the message is a zero byte: the format carries text, not binary "
                           "files, and would end the message there");
        }
        hex.clear();
        if (convertText) {
            std::optional<std::uint64_t> fault = utf8.Feed(piece);
            if (!fault && atEnd) fault = utf8.Finish();
            if (fault) {
                throw RunError("byte " + std::to_string(*fault) +
                               " of the message is not UTF-8; use --raw for a message already "
                               "in code page 936");
            }
            codePage.resize(CodePage::StreamEncoder::MaxOutputSize(got));
            char* end = encoder.Feed(piece, codePage.data());
            if (atEnd) end = encoder.Finish(end);
            encryptor.Feed({codePage.data(), static_cast<std::size_t>(end - codePage.data())}, hex);
        } else {
            encryptor.Feed(piece, hex);
        }
        if (atEnd) {
            encryptor.Finish(hex);
            hex += '\n';
        }
        WriteAll(output, hex);
        offset += got;
    }
}

void DecryptStream(int input, int output, std::string_view key, bool convertText,
                   std::size_t chunkSize) {
    ExchangeFormat::StreamDecryptor decryptor(key);
    PlainTextSink sink(output, convertText);
    std::vector<char> chunk(chunkSize);
    std::string plain;

    for (bool atEnd = false; !atEnd;) {
        const std::size_t got = ReadFully(input, chunk, "the cipher text");
        atEnd = got < chunkSize;
        plain.clear();
        if (const auto bad = decryptor.Feed({chunk.data(), got}, plain)) {
            throw RunError(DescribeBadByte(*bad));
        }
        sink.Write(plain);
    }
    plain.clear();
    switch (decryptor.Finish(plain)) {
    case ExchangeFormat::Verdict::Whole: break;
    case ExchangeFormat::Verdict::Empty: throw RunError("the input holds no cipher text");
    case ExchangeFormat::Verdict::NotWholeBlocks:
        ThrowWrongKey("its digit count is no multiple of 16");
    case ExchangeFormat::Verdict::DataAfterEnd: ThrowWrongKey("bytes follow the end of the text");
    }
    sink.Write(plain);
    sink.Finish();
}

}  // namespace Cli
