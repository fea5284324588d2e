#pragma once
// The hex exchange format: the one door through which every face of Quillmere (the window,
// quillmere-cli, the page) turns a message into cipher text and back. A face converts only its
// own input and output (a widget's text, a file, a browser's string) and states its policy for
// each Verdict; every rule of the format lives here.
//
// A message comes in one of two encodings. As Text it is UTF-8 and is enciphered in code page 936
// bytes as Windows writes them (CodePage.h): lines end in CR LF in the cipher text and in LF in a
// deciphered message, and a leading byte-order mark is no part of it. As CodePage it is those
// bytes already, taken and given as they are. A password is converted the same way, then its
// leading and trailing bytes of value 32 or less are dropped and the rest is folded into the DES
// key.
//
// Cipher text is upper-case hex, 16 digits per 8-byte block, the last block filled up with zero
// bytes (the empty message makes one block of them). The reader also takes lower case, an odd
// digit count and white space anywhere, and deciphers whatever digits it gets; the Verdict then
// says what the cipher text looked like, so that each face can decide what to show.
//
// What each face does with a key and with a Verdict, the faces' policy; the tests' policy tables
// check every row. The window and the page test the key field untrimmed, so a key of blanks alone
// is the all-zero key there; quillmere-cli refuses it.
//
// clang-format off
// | KeyVerdict | quillmere-cli (exit 1 unless Usable)   | the window and the page              |
// |------------|----------------------------------------|--------------------------------------|
// | Empty      | "the key ... is empty once trimmed"    | FixedTexts::EmptyKey; nothing else   |
// | Blank      | as Empty                               | enciphers under the all-zero key     |
// | Usable     | the trimmed key                        | the trimmed key                      |
//
// | Verdict           | quillmere-cli (exit 1 unless Whole)     | the window and the page       |
// |-------------------|-----------------------------------------|-------------------------------|
// | Whole             | writes the message                      | shows the message             |
// | Empty             | "the input holds no cipher text"        | does nothing                  |
// | NotHex            | names the byte's offset and value       | keeps the message; sentence   |
// | NotWholeBlocks    | wrong key or damaged: the digit count   | shows the message; sentence   |
// | DataAfterEnd      | wrong key or damaged: bytes after end   | shows the message; sentence   |
// | NotText           | wrong key or damaged: not code page 936 | shows the message; sentence   |
// | ControlCharacters | wrong key or damaged: control chars     | shows the message; sentence   |
// clang-format on
//
// The sentence is VerdictSentence; a Whole cipher text takes back an earlier one. quillmere-cli
// writes nothing after the first byte of a text fault, so that a wrong key never sends control
// characters to a terminal. A message with a MessageFault is refused at encrypt by every face:
// quillmere-cli names the character and its offset, the window and the page show
// MessageFaultSentence and keep both areas as they were.
//
// Threads: the classes hold their own key and state, so any number may run side by side. Their
// building blocks, EncipherBlocksToHex and CipherTextReader with DecipherBlocks, serve a face that
// spreads the blocks of one message over threads and joins the results in order.

#include "CodePage.h"
#include "Unit_DESCrypt.h"

#include <array>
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

enum class Encoding {
    Text,      // UTF-8, enciphered in code page 936
    CodePage,  // code page 936 bytes, as they are
};

// ---- Passwords and white space ----------------------------------------------------------------

// text without its leading and trailing bytes of value 32 or less (blanks, line breaks and other
// control bytes). Bytes of 128 and above are never dropped, so no multi-byte character is cut.
// This is how a password is trimmed, and how a text is found to hold nothing but blanks.
std::string_view Trim(std::string_view text);

// The DES key of a password given in encoding: converted, trimmed and folded.
DesKey KeyOf(std::string_view password, Encoding encoding);

// What a password is before it is trimmed, for the faces' policy above.
enum class KeyVerdict {
    Empty,   // no byte at all
    Blank,   // bytes of value 32 or less alone: trimmed, the empty password
    Usable,  // something is left once it is trimmed
};

KeyVerdict KeyVerdictOf(std::string_view password);

// The key verdict's name as the enumeration spells it ("Blank"), for a face that passes it on.
std::string_view KeyVerdictName(KeyVerdict verdict);

// Where a password (or any text) given as Text stops being UTF-8: the offset of the first byte of
// its first ill-formed sequence, which KeyOf would take as U+FFFD.
std::optional<std::uint64_t> FirstNonUtf8Byte(std::string_view text);

// text without a leading UTF-8 byte-order mark, which editors on Windows write at the start of a
// file; one further on stays.
using CodePage::WithoutByteOrderMark;

// Whether byte is white space that chat windows and mail clients put into cipher text when they
// wrap or pad it: blank, tab, CR, LF, VT or FF. Such bytes are skipped wherever they stand.
bool IsWhiteSpace(char byte);

// How far a walk over cipher text went: `length` bytes, of which `digits` were hex digits and the
// rest white space; `stopped` when the walk ended at a byte that is neither, which it did not pass.
struct DigitWalk {
    std::size_t length = 0;
    std::size_t digits = 0;
    bool stopped = false;
};

enum class Direction { Forward, Backward };

// Walks text from its start (Forward) or from its end (Backward) through white space and hex
// digits, and ends once it has passed `wanted` digits, at a byte that is neither, or at the end of
// text. When digits is not null (with room for `wanted`), the digits passed are written to it:
// going forward from digits[0] on, going backward from digits[wanted - 1] down, so that a walk
// that passed all it wanted leaves them in the order text holds them.
DigitWalk WalkDigits(std::string_view text, std::size_t wanted, Direction direction,
                     char* digits = nullptr);

// ---- Message to cipher text -------------------------------------------------------------------

// A control character of a Text message: one the text check of a deciphered message refuses (C0
// but tab, LF and CR; DEL; C1), so that the partner's copy would take the message for a wrong key.
using CodePage::ControlCharacterAt;

// A message's faults that no face can carry back, counted in bytes of the message as given: a zero
// byte, where deciphering would end the message; for Text also the first byte of a sequence that
// is not UTF-8 (enciphered as U+FFFD) and the first control character. The codec's encoder finds
// them as it converts (CodePage.h).
using MessageFaults = CodePage::TextFaults;

// What keeps a message from being enciphered. Every face refuses such a message at encrypt, since
// the partner's decrypt would end it early or call the key wrong.
enum class MessageFault {
    ZeroByte,
    NotUtf8,  // for the page also a string that is not well-formed UTF-16: a character cut in two
    ControlCharacter,
};

struct MessageFaultAt {
    MessageFault fault;
    std::uint64_t offset;
    char32_t codePoint;  // the character, for ControlCharacter; 0 for a zero byte
};

// Finds the faults of a message that arrives in pieces of any size; the pieces fed in order, then
// Finish, find what the whole holds.
class MessageCheck {
public:
    explicit MessageCheck(Encoding encoding) : encoding_(encoding) {}

    void Feed(std::string_view message);
    void Finish();

    const MessageFaults& Faults() const;

private:
    Encoding encoding_;
    // Text is checked by the encoder, which notes the faults as it converts; what it writes is
    // dropped.
    CodePage::StreamEncoder encoder_{CodePage::LeadingByteOrderMark::Drop};
    // CodePage:
    std::uint64_t offset_ = 0;
    MessageFaults faults_;
};

// The fault that comes first in the message, if any.
std::optional<MessageFaultAt> FirstMessageFault(const MessageFaults& faults);

// The faults of a whole message.
MessageFaults FaultsOfMessage(std::string_view message, Encoding encoding);

// The short Chinese sentence the window and the page show in their status line when they refuse
// to encipher a message, in UTF-8.
std::string_view MessageFaultSentence(MessageFault fault);

// The fault's enumerator as it is spelt here ("ZeroByte", ...), for a face that names it to a
// script.
std::string_view MessageFaultName(MessageFault fault);

// Turns a message that arrives in pieces into code-page bytes, in order: the part of enciphering
// that cannot be spread over threads.
class MessageEncoder {
public:
    explicit MessageEncoder(Encoding encoding);

    // The most bytes one Feed of inputSize bytes, or Finish (inputSize 0), writes.
    static constexpr std::size_t MaxOutputSize(std::size_t inputSize) {
        return CodePage::StreamEncoder::MaxOutputSize(inputSize);
    }

    // Writes the code-page bytes of the piece's complete characters to output, which has room for
    // MaxOutputSize(message.size()), and returns the end of what it wrote.
    char* Feed(std::string_view message, char* output);

    // Writes what the last piece left incomplete and returns the end of what it wrote.
    char* Finish(char* output);

    // The faults of the message so far. Text is checked as it is encoded, in the same pass.
    const MessageFaults& Faults() const;

private:
    Encoding encoding_;
    CodePage::StreamEncoder encoder_{CodePage::LeadingByteOrderMark::Drop};
    MessageCheck check_;  // for CodePage
};

// Writes the 16 upper-case digits of each enciphered block of blocks to hex, on any thread.
// blocks.size() must be a multiple of 8 and hex.size() twice blocks.size().
void EncipherBlocksToHex(const DesKey& key, std::span<const std::uint8_t> blocks,
                         std::span<char> hex);

// Code-page bytes the encryptor and the decryptor stage between the engine and the hex: a batch
// of the widest engine form, enciphered under one key schedule while it is in the first-level
// cache.
inline constexpr std::size_t StagedBytes = 512 * BlockSize;

// Enciphers a message that arrives in pieces of any size: the pieces fed in order, then Finish,
// append exactly EncryptMessage of the whole message. Whole stages of bytes go from where they lie
// (for CodePage, from the piece itself); bytes short of a stage are held, so that a message of
// less than StagedBytes is enciphered by Finish alone, in one batch under one key schedule.
class MessageEncryptor {
public:
    MessageEncryptor(const DesKey& key, Encoding encoding);

    // Appends to hex the digits of the blocks the message now completes, but for those of the
    // last StagedBytes or fewer bytes, which wait for a later Feed or Finish.
    void Feed(std::string_view message, std::string& hex);

    // Fills the last block up with zero bytes and appends the digits of what is held; the
    // encryptor is spent.
    void Finish(std::string& hex);

    const MessageFaults& Faults() const;

private:
    // Enciphers the code-page bytes of the message that follow those held.
    void Take(std::span<const std::uint8_t> bytes, std::string& hex);
    // Appends the hex of whole blocks, expanding the key first once per Feed or Finish.
    void AppendHex(std::span<const std::uint8_t> blocks, std::string& hex);

    DesKey key_;
    Encoding encoding_;
    MessageEncoder encoder_;  // for Text
    MessageCheck check_;      // for CodePage, whose bytes are not copied
    alignas(64) std::array<std::uint8_t, StagedBytes> staged_;
    std::size_t stagedSize_ = 0;
    bool empty_ = true;
    bool scheduleHeld_ = false;  // within this Feed or Finish
};

// The cipher text of a whole message.
std::string EncryptMessage(std::string_view message, const DesKey& key, Encoding encoding);

// ---- Cipher text to message -------------------------------------------------------------------

enum class Verdict {
    Whole,              // whole blocks that decipher to a text up to zero fill
    Empty,              // no hex digit at all
    NotHex,             // a byte that is neither a hex digit nor white space
    NotWholeBlocks,     // a digit count that is no multiple of 16: digits were lost or added
    DataAfterEnd,       // a non-zero byte after the text's end, which the fill never holds
    NotText,            // (Text) deciphered bytes that form no code-page text
    ControlCharacters,  // (Text) a control character other than tab, CR and LF
};

// A byte of the cipher text that is neither a hex digit nor white space.
struct BadByte {
    std::uint64_t offset;  // counting from 0 over everything fed
    unsigned char value;
};

// The short Chinese sentence a window shows in its status line for a doubtful verdict, in UTF-8;
// empty for Whole and Empty, which need none.
std::string_view VerdictSentence(Verdict verdict);

// The verdict's name as the enumeration spells it ("NotHex"), for a face that passes it on.
std::string_view VerdictName(Verdict verdict);

// Reads hex cipher text that arrives in pieces of any size into cipher bytes, white space
// skipped, up to the first byte that is neither.
class CipherTextReader {
public:
    // The most bytes one Feed of hexSize bytes, or Finish, writes.
    static constexpr std::size_t MaxOutputSize(std::size_t hexSize) {
        return (hexSize + 1) / 2 + BlockSize;
    }

    // Writes the bytes of the piece's digit pairs to bytes, which has room for
    // MaxOutputSize(hex.size()), and returns how many it wrote. A digit left without a partner
    // waits for the next piece. Reads nothing from the first bad byte on.
    std::size_t Feed(std::string_view hex, std::uint8_t* bytes);

    // Writes a lone last digit d as the byte 0d and fills the bytes written in all up to whole
    // blocks with zero bytes; returns how many it wrote.
    std::size_t Finish(std::uint8_t* bytes);

    std::uint64_t Digits() const { return digits_; }
    const std::optional<BadByte>& FirstBadByte() const { return bad_; }

private:
    std::optional<char> oddDigit_;
    std::uint64_t offset_ = 0;
    std::uint64_t digits_ = 0;
    std::optional<BadByte> bad_;
};

// The cipher core's hex reading, for a face that cuts cipher text into whole blocks' digits
// before it hands them to threads: the one test of a digit, a count of the digits among blanks,
// and a decoder of digits alone (Unit_DESCrypt.h states their contracts).
using Unit_DESCrypt::CountHexDigitsAmongBlanks;
using Unit_DESCrypt::DecodeHex;
using Unit_DESCrypt::IsHexDigit;

// Deciphers whole blocks in place, on any thread. blocks.size() must be a multiple of 8.
void DecipherBlocks(const DesKey& key, std::span<std::uint8_t> blocks);

// A run of deciphered text converted on a thread of its own, for a face that spreads the
// conversion of one message over threads: the run lies between two places where the decoder can
// be cut (CodePage::IsDecoderCut) within a piece of deciphered bytes, and its UTF-8 ends at its
// first fault.
struct ConvertedRun {
    std::size_t begin = 0;  // of the run in the piece
    std::size_t end = 0;
    std::string text;
    Verdict fault = Verdict::Whole;  // NotText, ControlCharacters or Whole
};

// Finds the run of a piece of Text that holds no zero byte, from its first place to cut to its
// last, and converts it, on any thread; an empty run when the piece has no two such places.
void ConvertRun(std::span<const std::uint8_t> deciphered, ConvertedRun& run);

// Makes the message of deciphered bytes that arrive in order, and judges them: the message ends
// at the first zero byte, and every byte after it must be zero too.
class MessageAssembler {
public:
    explicit MessageAssembler(Encoding encoding);

    // Appends the message the bytes continue (UTF-8 for Text) to message. With
    // stopAtFault, nothing from the first faulty character on is appended.
    void Feed(std::span<const std::uint8_t> deciphered, std::string& message, bool stopAtFault);

    // Feed with stopAtFault of a piece of Text with no zero byte whose run ConvertRun converted:
    // the bytes before and after the run are converted here, the run's text taken as it is.
    void FeedAround(std::span<const std::uint8_t> deciphered, const ConvertedRun& run,
                    std::string& message);

    // Appends what the last piece left incomplete, and gives the verdict on a cipher text of
    // `digits` digits whose reader found `bad`.
    Verdict Finish(std::uint64_t digits, const std::optional<BadByte>& bad, std::string& message,
                   bool stopAtFault);

    // The first fault in the bytes so far (DataAfterEnd, NotText or ControlCharacters), or Whole.
    Verdict Fault() const { return fault_; }

    // Whether deciphered bytes with no zero byte among them are, as they stand, what Feed would
    // append (CodePage, before the text's end), so that a face can write them from where they lie.
    bool PassesBytesAsTheyAre() const { return encoding_ == Encoding::CodePage && !ended_; }

private:
    // Converts bytes of the text, before its end, and judges them in the same pass.
    void PassText(std::span<const std::uint8_t> text, std::string& message, bool stopAtFault);
    // The text has ended, at a zero byte or at the end of the cipher text.
    void EndText(std::string& message, bool stopAtFault);
    // Takes the decoder's first fault as the first fault, unless one came before it.
    void NoteTextFault();

    Encoding encoding_;
    CodePage::StreamDecoder decoder_;
    bool ended_ = false;  // a zero byte has ended the text
    Verdict fault_ = Verdict::Whole;
};

// Deciphers cipher text that arrives in pieces of any size: the pieces fed in order, then Finish,
// give exactly what DecryptMessage gives for the whole. The cipher bytes are read a stage at a
// time into a buffer of StagedBytes, deciphered there and passed on, so that a cipher text of less
// than StagedBytes is deciphered by Finish alone, under one key schedule.
class MessageDecryptor {
public:
    MessageDecryptor(const DesKey& key, Encoding encoding);

    // Appends to message what the blocks the piece completes decipher to, but for the last
    // StagedBytes or fewer cipher bytes, which wait for a later Feed or Finish.
    void Feed(std::string_view hex, std::string& message);

    // Deciphers what is held, a last short block filled up, and gives the verdict.
    Verdict Finish(std::string& message);

    const std::optional<BadByte>& FirstBadByte() const { return reader_.FirstBadByte(); }
    std::uint64_t Digits() const { return reader_.Digits(); }

private:
    DesKey key_;
    CipherTextReader reader_;
    MessageAssembler assembler_;
    // Room for a stage and what Finish adds to a stage not yet full.
    alignas(64) std::array<std::uint8_t, StagedBytes + CipherTextReader::MaxOutputSize(0)> staged_;
    std::size_t stagedSize_ = 0;
};

struct DecryptedMessage {
    std::string message;  // the whole text the digits decipher to, whatever the verdict
    Verdict verdict;
    std::optional<BadByte> badByte;  // for NotHex
    std::uint64_t digits = 0;        // hex digits read, white space not counted
};

// The message of a whole cipher text, and what the cipher text looked like.
DecryptedMessage DecryptMessage(std::string_view hex, const DesKey& key, Encoding encoding);

}  // namespace ExchangeFormat
