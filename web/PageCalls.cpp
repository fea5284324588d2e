// The two calls the page makes into the core, exported to its script with embind: the script
// moves UTF-8 strings in and out and decides nothing about the format.

#include "CodePage.h"
#include "ExchangeFormat.h"
#include "Unit_DESCrypt.h"

#include <emscripten/bind.h>

#include <string>
#include <utility>

namespace {

// What Decrypt gives the page: the message, the verdict's name and the sentence the status line
// shows for it (empty for a whole cipher text of good text).
struct Decrypted {
    std::string message;
    std::string verdict;
    std::string sentence;
};

// The key as the window and quillmere-cli fold it: code-page bytes, blanks around it trimmed.
std::string KeyOf(const std::string& key) {
    return std::string(ExchangeFormat::Trim(CodePage::Encode(key)));
}

// The message's hex, as quillmere-cli gives it in text mode.
std::string Encrypt(const std::string& message, const std::string& key) {
    return Unit_DESCrypt::EncryptTextToHex(
        CodePage::Encode(CodePage::WithoutByteOrderMark(message)), KeyOf(key));
}

Decrypted Judged(std::string message, const char* verdict, const char* sentence) {
    return {std::move(message), verdict, sentence};
}

// The message of the hex and what the cipher text looked like.
Decrypted Decrypt(const std::string& hex, const std::string& key) {
    ExchangeFormat::StreamDecryptor decryptor(KeyOf(key));
    std::string bytes;
    if (decryptor.Feed(hex, bytes)) return Judged({}, "NotHex", "密文里有不是十六进制数字的字符.");
    const ExchangeFormat::Verdict verdict = decryptor.Finish(bytes);
    ExchangeFormat::TextCheck check;
    const bool text = check.Feed(bytes) && check.Finish();
    std::string message = CodePage::Decode(bytes);
    switch (verdict) {
    case ExchangeFormat::Verdict::Empty: return Judged({}, "Empty", "");
    case ExchangeFormat::Verdict::NotWholeBlocks:
        return Judged(std::move(message), "NotWholeBlocks", "密文不完整，可能复制时少了字符.");
    case ExchangeFormat::Verdict::DataAfterEnd:
        return Judged(std::move(message), "DataAfterEnd", "密匙可能不对，或者密文已损坏.");
    case ExchangeFormat::Verdict::Whole: break;
    }
    if (!text) return Judged(std::move(message), "NotText", "密匙可能不对，或者密文已损坏.");
    return Judged(std::move(message), "Whole", "");
}

}  // namespace

EMSCRIPTEN_BINDINGS(quillmere) {
    emscripten::value_object<Decrypted>("Decrypted")
        .field("message", &Decrypted::message)
        .field("verdict", &Decrypted::verdict)
        .field("sentence", &Decrypted::sentence);
    emscripten::function("Encrypt", &Encrypt);
    emscripten::function("Decrypt", &Decrypt);
}
