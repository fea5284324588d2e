#include "PageCore.h"

#include "ExchangeFormat.h"
#include "FixedTexts.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace PageCore {
namespace {

using ExchangeFormat::Encoding;
using ExchangeFormat::MessageFault;

// Bytes the core keeps from call to call: grown when a call needs more, never shrunk (a page that
// enciphered a large text once may well do so again) and never filled in advance, which for a
// text of many MiB would cost a good part of the call.
class Storage {
public:
    char* Room(std::size_t size) {
        if (size > size_) {
            bytes_.reset();  // before the new room is taken, so that the two need not fit at once
            bytes_.reset(new char[size]);
            size_ = size;
        }
        return bytes_.get();
    }
    char* Bytes() const { return bytes_.get(); }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

Storage arguments;
Storage codePage;  // the message in code-page bytes, filled up to whole blocks
Storage hex;
std::string deciphered;

std::string_view Argument(std::size_t offset, std::size_t size) {
    return {arguments.Bytes() + offset, size};
}

std::uintptr_t AddressOf(const char* bytes) {
    return reinterpret_cast<std::uintptr_t>(bytes);
}

Encrypted Refusal(std::string_view name, MessageFault fault) {
    return {0, 0, std::string(name), std::string(ExchangeFormat::MessageFaultSentence(fault))};
}

}  // namespace

std::uintptr_t ArgumentRoom(std::size_t size) {
    return AddressOf(arguments.Room(size));
}

Encrypted Encrypt(std::size_t messageSize, std::size_t keySize, bool wellFormed) {
    if (!wellFormed) return Refusal("NotWellFormed", MessageFault::NotUtf8);
    using ExchangeFormat::MessageEncoder;
    char* const text = codePage.Room(MessageEncoder::MaxOutputSize(messageSize) +
                                     MessageEncoder::MaxOutputSize(0) + ExchangeFormat::BlockSize);
    MessageEncoder encoder(Encoding::Text);
    char* const end = encoder.Finish(encoder.Feed(Argument(0, messageSize), text));
    if (const auto fault = ExchangeFormat::FirstMessageFault(encoder.Faults()))
        return Refusal(ExchangeFormat::MessageFaultName(fault->fault), fault->fault);

    // The last block is filled up with zero bytes, as HexLengthOfText counts it.
    const auto size = static_cast<std::size_t>(end - text);
    const std::size_t digits = Unit_DESCrypt::HexLengthOfText(size);
    std::memset(end, 0, digits / 2 - size);
    char* const digitsAt = hex.Room(digits);
    ExchangeFormat::EncipherBlocksToHex(
        ExchangeFormat::KeyOf(Argument(messageSize, keySize), Encoding::Text),
        {reinterpret_cast<const std::uint8_t*>(text), digits / 2}, {digitsAt, digits});
    return {AddressOf(digitsAt), digits, {}, {}};
}

Decrypted Decrypt(std::size_t hexSize, std::size_t keySize) {
    const auto key = ExchangeFormat::KeyOf(Argument(hexSize, keySize), Encoding::Text);
    ExchangeFormat::DecryptedMessage decrypted =
        ExchangeFormat::DecryptMessage(Argument(0, hexSize), key, Encoding::Text);
    deciphered = std::move(decrypted.message);
    return {AddressOf(deciphered.data()), deciphered.size(),
            std::string(ExchangeFormat::VerdictName(decrypted.verdict)),
            std::string(ExchangeFormat::VerdictSentence(decrypted.verdict))};
}

bool IsBlank(std::size_t size) {
    return ExchangeFormat::Trim(Argument(0, size)).empty();
}

std::string KeyVerdict(std::size_t size) {
    return std::string(
        ExchangeFormat::KeyVerdictName(ExchangeFormat::KeyVerdictOf(Argument(0, size))));
}

Texts PageTexts() {
    return {std::string(FixedTexts::EmptyKey), std::string(FixedTexts::CipherTextCopied),
            std::string(FixedTexts::MessageCopied)};
}

std::string EngineForm() {
    return std::string(Unit_DESCrypt::EngineFormName(Unit_DESCrypt::ActiveEngineForm()));
}

}  // namespace PageCore
