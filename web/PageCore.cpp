#include "PageCore.h"

#include "ExchangeFormat.h"

#include <memory>
#include <string_view>
#include <utility>

namespace PageCore {
namespace {

using ExchangeFormat::Encoding;

// The argument room, never shrunk: a page that enciphered a large text once may well do so again.
std::unique_ptr<char[]> room;
std::size_t roomSize = 0;

// The text last given back to the script.
std::string given;

std::string_view Argument(std::size_t offset, std::size_t size) {
    return {room.get() + offset, size};
}

std::uintptr_t AddressOf(const std::string& text) {
    return reinterpret_cast<std::uintptr_t>(text.data());
}

}  // namespace

std::uintptr_t ArgumentRoom(std::size_t size) {
    if (size > roomSize) {
        room.reset();  // before the new room is taken, so that the two need not fit at once
        room.reset(new char[size]);
        roomSize = size;
    }
    return reinterpret_cast<std::uintptr_t>(room.get());
}

Encrypted Encrypt(std::size_t messageSize, std::size_t keySize, bool wellFormed) {
    given.clear();
    given.shrink_to_fit();
    if (!wellFormed) {
        const auto fault = ExchangeFormat::MessageFault::NotUtf8;
        return {AddressOf(given), 0, "NotWellFormed",
                std::string(ExchangeFormat::MessageFaultSentence(fault))};
    }
    const auto key = ExchangeFormat::KeyOf(Argument(messageSize, keySize), Encoding::Text);
    ExchangeFormat::MessageEncryptor encryptor(key, Encoding::Text);
    given.reserve(Unit_DESCrypt::HexLengthOfText(messageSize));
    encryptor.Feed(Argument(0, messageSize), given);
    encryptor.Finish(given);
    if (const auto fault = ExchangeFormat::FirstMessageFault(encryptor.Faults())) {
        given.clear();
        given.shrink_to_fit();
        return {AddressOf(given), 0, std::string(ExchangeFormat::MessageFaultName(fault->fault)),
                std::string(ExchangeFormat::MessageFaultSentence(fault->fault))};
    }
    return {AddressOf(given), given.size(), {}, {}};
}

Decrypted Decrypt(std::size_t hexSize, std::size_t keySize) {
    const auto key = ExchangeFormat::KeyOf(Argument(hexSize, keySize), Encoding::Text);
    ExchangeFormat::DecryptedMessage decrypted =
        ExchangeFormat::DecryptMessage(Argument(0, hexSize), key, Encoding::Text);
    given = std::move(decrypted.message);
    return {AddressOf(given), given.size(),
            std::string(ExchangeFormat::VerdictName(decrypted.verdict)),
            std::string(ExchangeFormat::VerdictSentence(decrypted.verdict))};
}

bool IsBlank(std::size_t size) {
    return ExchangeFormat::Trim(Argument(0, size)).empty();
}

std::string EngineForm() {
    return std::string(Unit_DESCrypt::EngineFormName(Unit_DESCrypt::ActiveEngineForm()));
}

}  // namespace PageCore
