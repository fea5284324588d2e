#pragma once
// The page's calls into the core, on bytes. The page's script (core-calls.js) writes the texts of
// a call as UTF-8, one after another, straight into the argument room with the browser's own
// encoder, and reads a text the core gives back (hex, or a deciphered message) straight from the
// core's memory with the browser's own decoder; no character is converted one at a time in
// JavaScript. Every rule of the format is exchange/'s; these calls only find the bytes.
//
// The core runs in one thread (the page's worker): the room and the text given back are the
// core's own, each valid until the next call of this module.

#include <cstddef>
#include <cstdint>
#include <string>

namespace PageCore {

// The address of room for at least size bytes, which the script fills before its next call.
std::uintptr_t ArgumentRoom(std::size_t size);

// What Encrypt gives: the hex, at hex (hexSize bytes), when the message can be sent; otherwise
// no hex, the fault's name ("ZeroByte", "NotWellFormed", "NotUtf8", "ControlCharacter") and the
// sentence the status line shows for it.
struct Encrypted {
    std::uintptr_t hex;
    std::size_t hexSize;
    std::string fault;
    std::string sentence;
};

// The hex of the message (its first messageSize bytes) under the key (the keySize bytes after
// it) in the argument room, as every face gives it. wellFormed tells whether the script's string
// was well-formed UTF-16: a string with half a surrogate pair is refused as NotWellFormed, since
// its encoder would have put U+FFFD in that half's place; its bytes then need not be in the room.
Encrypted Encrypt(std::size_t messageSize, std::size_t keySize, bool wellFormed);

// What Decrypt gives: the message, at message (messageSize bytes of UTF-8), the verdict's name
// and the sentence the status line shows for it, as the window's (empty for a whole cipher text
// of good text).
struct Decrypted {
    std::uintptr_t message;
    std::size_t messageSize;
    std::string verdict;
    std::string sentence;
};

// The message of the hex (its first hexSize bytes) under the key (the keySize bytes after it) in
// the argument room, and what the cipher text looked like.
Decrypted Decrypt(std::size_t hexSize, std::size_t keySize);

// Whether the first size bytes of the argument room hold nothing but blanks and line breaks,
// which Encrypt and Decrypt leave alone, as the window does.
bool IsBlank(std::size_t size);

// What the key field (the first size bytes of the argument room) holds, untrimmed: "Empty",
// "Blank" or "Usable".
std::string KeyVerdict(std::size_t size);

// The fixed texts the page shows beside the format's sentences (FixedTexts.h).
struct Texts {
    std::string emptyKey;
    std::string cipherTextCopied;
    std::string messageCopied;
};

Texts PageTexts();

// The name of the engine form the core runs ("portable", "wasm-simd128").
std::string EngineForm();

}  // namespace PageCore
