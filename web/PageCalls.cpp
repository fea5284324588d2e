// The calls the page makes into the core, exported to its script with embind: the script
// moves UTF-8 strings in and out and decides nothing about the format.

#include "ExchangeFormat.h"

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

std::string NameOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::Whole: return "Whole";
    case Verdict::Empty: return "Empty";
    case Verdict::NotHex: return "NotHex";
    case Verdict::NotWholeBlocks: return "NotWholeBlocks";
    case Verdict::DataAfterEnd: return "DataAfterEnd";
    case Verdict::NotText: return "NotText";
    case Verdict::ControlCharacters: return "ControlCharacters";
    }
    return "Whole";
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
    return {std::move(decrypted.message), NameOf(decrypted.verdict), std::string(sentence)};
}

}  // namespace

EMSCRIPTEN_BINDINGS(quillmere) {
    emscripten::value_object<Decrypted>("Decrypted")
        .field("message", &Decrypted::message)
        .field("verdict", &Decrypted::verdict)
        .field("sentence", &Decrypted::sentence);
    emscripten::function("IsBlank", &IsBlank);
    emscripten::function("Encrypt", &Encrypt);
    emscripten::function("Decrypt", &Decrypt);
}
