// The calls the page makes into the core, exported to its script with embind: the script
// moves UTF-8 strings in and out and decides nothing about the format.

#include "ExchangeFormat.h"
#include "FixedTexts.h"

#include <emscripten/bind.h>

#include <string>
#include <string_view>
#include <utility>

namespace {

using ExchangeFormat::Encoding;
using ExchangeFormat::Verdict;

// What Decrypt gives the page: the message, the verdict's name and the sentence the status line
// shows for it, as the window's (empty for a whole cipher text of good text).
struct Decrypted {
    std::string message;
    std::string verdict;
    std::string sentence;
};

// The fixed texts the page shows beside the format's sentences (FixedTexts.h).
struct PageTexts {
    std::string emptyKey;
    std::string cipherTextCopied;
    std::string messageCopied;
};

PageTexts Texts() {
    return {std::string(FixedTexts::EmptyKey), std::string(FixedTexts::CipherTextCopied),
            std::string(FixedTexts::MessageCopied)};
}

// What the key field holds, untrimmed: "Empty", "Blank" or "Usable".
std::string KeyVerdict(const std::string& key) {
    return std::string(ExchangeFormat::KeyVerdictName(ExchangeFormat::KeyVerdictOf(key)));
}

// Whether a text area holds nothing but blanks and line breaks, which Encrypt and Decrypt leave
// alone, as the window does.
bool IsBlank(const std::string& text) {
    return ExchangeFormat::Trim(text).empty();
}

// The message's hex, as every face gives it.
std::string Encrypt(const std::string& message, const std::string& key) {
    return ExchangeFormat::EncryptMessage(message, ExchangeFormat::KeyOf(key, Encoding::Text),
                                          Encoding::Text);
}

// The message of the hex and what the cipher text looked like.
Decrypted Decrypt(const std::string& hex, const std::string& key) {
    ExchangeFormat::DecryptedMessage decrypted = ExchangeFormat::DecryptMessage(
        hex, ExchangeFormat::KeyOf(key, Encoding::Text), Encoding::Text);
    const std::string_view sentence = ExchangeFormat::VerdictSentence(decrypted.verdict);
    return {std::move(decrypted.message),
            std::string(ExchangeFormat::VerdictName(decrypted.verdict)), std::string(sentence)};
}

}  // namespace

EMSCRIPTEN_BINDINGS(quillmere) {
    emscripten::value_object<Decrypted>("Decrypted")
        .field("message", &Decrypted::message)
        .field("verdict", &Decrypted::verdict)
        .field("sentence", &Decrypted::sentence);
    emscripten::value_object<PageTexts>("PageTexts")
        .field("emptyKey", &PageTexts::emptyKey)
        .field("cipherTextCopied", &PageTexts::cipherTextCopied)
        .field("messageCopied", &PageTexts::messageCopied);
    emscripten::function("Texts", &Texts);
    emscripten::function("KeyVerdict", &KeyVerdict);
    emscripten::function("IsBlank", &IsBlank);
    emscripten::function("Encrypt", &Encrypt);
    emscripten::function("Decrypt", &Decrypt);
}
