#pragma once
// The hex exchange format as both faces of Quillmere meet it: the window and quillmere-cli read
// pasted cipher text with the same white space, trim a key the same way, and encipher or decipher
// through the same streams, so the two give the same answer for the same input.
//
// Texts are code-page bytes (see CodePage.h); the cipher never sees characters. A whole cipher
// text is a non-empty multiple of 16 upper-case digits; the reader also takes lower case, an odd
// digit count and white space anywhere, as the cipher core's DecryptHexToText does for the digits.
//
// The streams keep the key, not the engine's schedule: each call expands the key on the calling
// thread before it transforms anything, so streams may be interleaved on one thread and whole
// blocks may be handed to other threads through EncipherBlocksToHex and DecipherBlocks.

#include "Unit_DESCrypt.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ExchangeFormat {

using Unit_DESCrypt::BlockSize;
using Unit_DESCrypt::DesKey;

// Hex digits per whole block.
inline constexpr std::size_t DigitsPerBlock = 2 * BlockSize;

// ---- Bytes around the cipher text -------------------------------------------------------------

// Whether byte is white space that chat windows and mail clients put into cipher text when they
// wrap or pad it: blank, tab, CR, LF, VT or FF. Such bytes are skipped wherever they stand.
bool IsWhiteSpace(char byte);

// text without its leading and trailing bytes of value 32 or less (blanks, line breaks and other
// control bytes). Bytes of 128 and above are never dropped, so no double-byte character is cut.
// This is how a key is trimmed, and how a text area is found to hold nothing but blanks.
std::string_view Trim(std::string_view text);

// ---- Whole blocks -----------------------------------------------------------------------------
// Pure functions of the key and the bytes, for any thread and any batch of whole blocks.

// Writes the 16 upper-case digits of each enciphered block of blocks to hex.
// blocks.size() must be a multiple of 8 and hex.size() twice blocks.size().
void EncipherBlocksToHex(const DesKey& key, std::span<const std::uint8_t> blocks,
                         std::span<char> hex);

// Deciphers whole blocks in place. blocks.size() must be a multiple of 8.
void DecipherBlocks(const DesKey& key, std::span<std::uint8_t> blocks);

// ---- Streams ----------------------------------------------------------------------------------

// Enciphers a message that arrives in pieces of any size: the pieces fed in order, then Finish,
// append exactly EncryptTextToHex of the whole message. A zero byte is enciphered like any other;
// callers that must get the message back refuse it first, for decryption ends the text there.
class StreamEncryptor {
public:
    explicit StreamEncryptor(std::string_view password);

    // Appends to hex the digits of every block the message now completes and holds back the
    // bytes of a block not yet whole.
    void Feed(std::string_view message, std::string& hex);

    // Fills the last block up with zero bytes (the empty message makes one block of them) and
    // appends its digits. The stream is then spent.
    void Finish(std::string& hex);

private:
    DesKey key_;
    std::uint8_t held_[BlockSize] = {};
    std::size_t heldSize_ = 0;
    bool empty_ = true;
};

// What a deciphered cipher text says about itself once its end is known.
enum class Verdict {
    Whole,           // a non-empty multiple of 16 digits, nothing but zero bytes after the text
    Empty,           // no digit at all
    NotWholeBlocks,  // a digit count that is no multiple of 16: digits were lost or added
    DataAfterEnd,    // a non-zero byte after the first zero byte, which the fill never holds
};

// A byte of the cipher text that is neither a hex digit nor white space.
struct BadByte {
    std::uint64_t offset;  // counting from 0 over everything fed
    unsigned char value;
};

// Deciphers hex cipher text that arrives in pieces of any size, white space skipped. The pieces
// fed in order, then Finish, append exactly DecryptHexToText of the digits: the plain text up to
// its first zero byte. The blocks after that zero byte are still deciphered, to be checked.
class StreamDecryptor {
public:
    explicit StreamDecryptor(std::string_view password);

    // Appends to text what the blocks completed by hex decipher to, up to the first zero byte.
    // Returns the first byte that is neither a digit nor white space; the stream is spent then.
    std::optional<BadByte> Feed(std::string_view hex, std::string& text);

    // Deciphers a last short block (a lone last digit d counts as the byte 0d, missing bytes as
    // zero, all eight deciphered bytes as text) and tells what the whole cipher text looked like.
    Verdict Finish(std::string& text);

private:
    // Deciphers the whole blocks among the first `filled` bytes of pending_ and keeps the rest.
    void DecipherWholeBlocks(std::size_t filled, std::string& text);

    DesKey key_;
    std::string pending_;  // bytes of a block not yet whole, then what the digits of a piece give
    std::optional<char> oddDigit_;
    std::uint64_t offset_ = 0;
    std::uint64_t digits_ = 0;
    bool ended_ = false;         // a zero byte has ended the text
    bool dataAfterEnd_ = false;  // and a non-zero byte came after it
};

// The plain text of cipher text pasted into a window (white space anywhere skipped), or nothing
// when it holds any other byte that is no hex digit, or no digit at all.
std::optional<std::string> DecryptPastedHex(std::string_view hexText, std::string_view password);

// ---- Checks on a deciphered text --------------------------------------------------------------

// Whether deciphered code-page bytes, fed in pieces of any size, read as a text: every byte
// sequence forms a character of the code page (or one of the four-byte codes the codec writes for
// characters it lacks), and no control byte other than tab, CR and LF occurs. A wrong key almost
// always gives something else.
class TextCheck {
public:
    // False once the bytes fed so far hold something that is no text.
    bool Feed(std::string_view bytes);
    // False when the bytes end inside a character, or an earlier Feed found a fault.
    bool Finish();

private:
    std::uint8_t held_[4] = {};
    std::size_t heldSize_ = 0;
    bool failed_ = false;
};

}  // namespace ExchangeFormat
