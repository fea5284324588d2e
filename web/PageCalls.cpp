// The core's calls on bytes (PageCore.h), exported to the page's script with embind; the script's
// own Encrypt, Decrypt and IsBlank stand on them (core-calls.js).

#include "PageCore.h"

#include <emscripten/bind.h>

// Registers the core's calls with embind as the module starts. The script writes its texts at
// ArgumentRoom's address, then passes only their sizes; long results return as address and size.
EMSCRIPTEN_BINDINGS(quillmere) {
    // Crosses as a plain object copied by value; hex is a bare address, so its digits must be read
    // before the next call.
    emscripten::value_object<PageCore::Encrypted>("Encrypted")
        .field("hex", &PageCore::Encrypted::hex)
        .field("hexSize", &PageCore::Encrypted::hexSize)
        .field("fault", &PageCore::Encrypted::fault)
        .field("sentence", &PageCore::Encrypted::sentence);
    emscripten::value_object<PageCore::Decrypted>("Decrypted")
        .field("message", &PageCore::Decrypted::message)
        .field("messageSize", &PageCore::Decrypted::messageSize)
        .field("verdict", &PageCore::Decrypted::verdict)
        .field("sentence", &PageCore::Decrypted::sentence);
    emscripten::value_object<PageCore::Texts>("Texts")
        .field("emptyKey", &PageCore::Texts::emptyKey)
        .field("cipherTextCopied", &PageCore::Texts::cipherTextCopied)
        .field("messageCopied", &PageCore::Texts::messageCopied);
    // Growing drops the old bytes, so one request must cover message and key together.
    emscripten::function("ArgumentRoom", &PageCore::ArgumentRoom);
    // Sizes count UTF-8 bytes: after a 5-byte message the key starts at offset 5.
    emscripten::function("EncryptBytes", &PageCore::Encrypt);
    emscripten::function("DecryptBytes", &PageCore::Decrypt);
    emscripten::function("IsBlankBytes", &PageCore::IsBlank);
    emscripten::function("KeyVerdictBytes", &PageCore::KeyVerdict);
    // Can share the value object's name, which only labels a type.
    emscripten::function("Texts", &PageCore::PageTexts);
    emscripten::function("EngineForm", &PageCore::EngineForm);
}
