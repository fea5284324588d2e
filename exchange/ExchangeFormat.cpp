/*
 * Turns messages into DES cipher text in hex and back, and judges passwords, messages and cipher
 * text along the way. Enciphering converts or checks the message, gathers its bytes into stages of
 * 4096, runs them through the block cipher and writes hex. Deciphering goes the other way: hex
 * reader, stage buffer, block cipher, then an assembler that finds the end of the text and the
 * verdict. The streaming classes carry unfinished remainders between calls, so pieces must be fed
 * in order and Finish must come last. The key schedule belongs to the calling thread, so an
 * ExpandKey there must precede CryptBlocks, with no other key expanded in between.
 */
#include "ExchangeFormat.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ExchangeFormat {
namespace {

// UTF-8 bytes of a Text message converted at once, so that their code-page bytes fit a stage.
constexpr std::size_t TextSliceBytes = 1 << 10;

// What a byte of pasted cipher text is, for every byte value.
enum class HexInputClass : std::uint8_t { Other, Digit, Space };
// Built at compile time, so classifying a byte is one table read. Value-initialising the array
// makes every entry Other, and the two loops then overwrite only the digits and the white space.
constexpr std::array<HexInputClass, 256> HexInputClasses = [] {
    std::array<HexInputClass, 256> classes{};
    for (int byte = 0; byte < 256; ++byte) {
        if (Unit_DESCrypt::IsHexDigit(static_cast<char>(byte)))
            classes[static_cast<std::size_t>(byte)] = HexInputClass::Digit;
    }
    for (const char c : std::string_view(" \t\r\n\v\f"))
        classes[static_cast<unsigned char>(c)] = HexInputClass::Space;
    return classes;
}();

HexInputClass ClassOf(char byte) {
    // The cast matters where char is signed: byte 0xE4 would otherwise be a negative value and
    // index outside the table.
    return HexInputClasses[static_cast<unsigned char>(byte)];
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string_view TextOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Asks for the cache lines of the next `size` bytes of text's room, as far as its capacity goes,
// so that fetching them overlaps the work that comes before they are written.
void PrefetchRoom(const std::string& text, std::size_t size) {
    // Capping at the capacity keeps the addresses inside the string's own allocation. It is only a
    // hint: when there is no spare capacity the loop does nothing, and a later resize allocates as
    // usual.
    const std::size_t end = std::min(text.capacity(), text.size() + size);
    for (std::size_t at = text.size(); at < end; at += 64) __builtin_prefetch(text.data() + at, 1);
}

// EncipherBlocksToHex under the schedule this thread holds.
void EncipherHeldToHex(std::span<const std::uint8_t> blocks, std::span<char> hex) {
    // Needs an earlier ExpandKey(key, true) on this thread. The cipher bytes pass through this
    // buffer one stage at a time, so blocks is left unchanged and hex is written only as digits.
    alignas(64) std::uint8_t cipher[StagedBytes];
    for (std::size_t done = 0; done < blocks.size(); done += sizeof cipher) {
        const std::size_t count = std::min(sizeof cipher, blocks.size() - done);
        Unit_DESCrypt::CryptBlocks(blocks.subspan(done, count), std::span(cipher, count));
        // Two digits per byte, so offsets and lengths double: the second stage starts at byte 4096
        // of blocks and at digit 8192 of hex.
        Unit_DESCrypt::EncodeHexUpper(std::span(cipher, count), hex.subspan(2 * done, 2 * count));
    }
}

// Appends what a converter writes into room for `room` bytes to text.
template <typename Write>
void AppendConverted(std::string& text, std::size_t room, Write write) {
    // Grows text to the largest size the converter might need, lets it write there, then cuts text
    // back to the end it returned. write gets its pointer after the first resize, which may have
    // moved the string, and must not change text itself, or the subtraction below would mix two
    // buffers.
    const std::size_t start = text.size();
    text.resize(start + room);
    const char* end = write(text.data() + start);
    text.resize(static_cast<std::size_t>(end - text.data()));
}

}  // namespace

// ---- Passwords and white space ----------------------------------------------------------------

std::string_view Trim(std::string_view text) {
    // Compared as unsigned: where char is signed, byte 0x81 would be -127, count as blank, and a
    // multi-byte character could lose a byte.
    const auto isBlank = [](char byte) { return static_cast<unsigned char>(byte) <= 32; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

DesKey KeyOf(std::string_view password, Encoding encoding) {
    if (encoding == Encoding::CodePage) return Unit_DESCrypt::FoldPassword(Trim(password));
    // Converted first and trimmed afterwards, so trimming sees the same code-page bytes that a
    // CodePage password would have. What Encode returns lives until the end of this expression, so
    // the view Trim takes of it is still valid while FoldPassword reads it.
    return Unit_DESCrypt::FoldPassword(Trim(CodePage::Encode(password)));
}

KeyVerdict KeyVerdictOf(std::string_view password) {
    // Tested before trimming, since an empty password trims to empty too and would otherwise come
    // out as Blank. Three spaces give Blank, " a " gives Usable.
    if (password.empty()) return KeyVerdict::Empty;
    return Trim(password).empty() ? KeyVerdict::Blank : KeyVerdict::Usable;
}

std::string_view KeyVerdictName(KeyVerdict verdict) {
    switch (verdict) {
    case KeyVerdict::Empty: return "Empty";
    case KeyVerdict::Blank: return "Blank";
    case KeyVerdict::Usable: break;
    }
    return "Usable";
}

std::optional<std::uint64_t> FirstNonUtf8Byte(std::string_view text) {
    CodePage::StreamEncoder encoder;
    std::string bytes(CodePage::StreamEncoder::MaxOutputSize(text.size()), '\0');
    // The converted bytes are thrown away; only the faults noted on the way count. Finish is
    // needed to report a sequence that the end of the text cuts short.
    encoder.Finish(encoder.Feed(text, bytes.data()));
    return encoder.Faults().firstNonUtf8Byte;
}

bool IsWhiteSpace(char byte) {
    return ClassOf(byte) == HexInputClass::Space;
}

DigitWalk WalkDigits(std::string_view text, std::size_t wanted, Direction direction, char* digits) {
    DigitWalk walk;
    // Stops as soon as the wanted digits are passed, so white space after the last of them is not
    // counted in length. Forward over "12 3G" with wanted 4, the walk ends with 3 digits, length 4
    // and stopped set.
    while (walk.digits < wanted && walk.length < text.size()) {
        const char byte = direction == Direction::Forward ? text[walk.length]
                                                          : text[text.size() - 1 - walk.length];
        const HexInputClass inputClass = ClassOf(byte);
        if (inputClass == HexInputClass::Other) {
            walk.stopped = true;
            break;
        }
        if (inputClass == HexInputClass::Digit && digits != nullptr) {
            // Backward, the slots fill from the end: over "A1 B2" with wanted 2, '2' goes to
            // digits[1] and 'B' to digits[0]. If fewer digits turn up than wanted, the slots at
            // the front stay unwritten, so the caller must look at walk.digits.
            digits[direction == Direction::Forward ? walk.digits : wanted - 1 - walk.digits] = byte;
        }
        if (inputClass == HexInputClass::Digit) ++walk.digits;
        ++walk.length;
    }
    return walk;
}

// ---- Message to cipher text -------------------------------------------------------------------

void MessageCheck::Feed(std::string_view message) {
    if (encoding_ == Encoding::Text) {
        // The check of a whole text in slices, so that the bytes written need a small buffer.
        constexpr std::size_t sliceSize = 1 << 14;
        std::array<char, CodePage::StreamEncoder::MaxOutputSize(sliceSize)> dropped;
        // A slice may end in the middle of a character. The encoder keeps its state from one Feed
        // to the next, so that alone is no fault, and offsets go on counting over the whole
        // message.
        for (std::size_t at = 0; at < message.size(); at += sliceSize)
            encoder_.Feed(message.substr(at, sliceSize), dropped.data());
        return;
    }
    // Only the first zero byte is kept, so later pieces are not searched once one is found.
    // offset_ still counts the bytes of earlier pieces here: after a piece of 2 bytes, a zero at
    // index 1 of the next is reported at 3.
    if (!faults_.firstZeroByte) {
        if (const void* zero = std::memchr(message.data(), 0, message.size())) {
            faults_.firstZeroByte = offset_ + static_cast<std::uint64_t>(
                                                  static_cast<const char*>(zero) - message.data());
        }
    }
    offset_ += message.size();
}

void MessageCheck::Finish() {
    std::array<char, CodePage::StreamEncoder::MaxOutputSize(0)> dropped;
    // For Text, a character still open at the end becomes a fault only here. CodePage holds
    // nothing back, so there is nothing to finish.
    if (encoding_ == Encoding::Text) encoder_.Finish(dropped.data());
}

const MessageFaults& MessageCheck::Faults() const {
    return encoding_ == Encoding::Text ? encoder_.Faults() : faults_;
}

std::optional<MessageFaultAt> FirstMessageFault(const MessageFaults& faults) {
    std::optional<MessageFaultAt> first;
    const auto consider = [&](MessageFault fault, std::uint64_t offset, char32_t codePoint) {
        // The strict comparison lets the fault considered first win a tie, so at equal offsets
        // ZeroByte goes before NotUtf8, and NotUtf8 before ControlCharacter.
        if (!first || offset < first->offset) first = MessageFaultAt{fault, offset, codePoint};
    };
    if (faults.firstZeroByte) consider(MessageFault::ZeroByte, *faults.firstZeroByte, 0);
    if (faults.firstNonUtf8Byte) consider(MessageFault::NotUtf8, *faults.firstNonUtf8Byte, 0);
    if (const auto& control = faults.firstControlCharacter)
        consider(MessageFault::ControlCharacter, control->offset, control->codePoint);
    return first;
}

MessageFaults FaultsOfMessage(std::string_view message, Encoding encoding) {
    MessageCheck check(encoding);
    check.Feed(message);
    check.Finish();
    // Returned by value: Faults gives a reference into check, which is gone once this function
    // returns.
    return check.Faults();
}

std::string_view MessageFaultSentence(MessageFault fault) {
    switch (fault) {
    case MessageFault::ZeroByte: return "明文中有空字符,请删除后再加密.";
    case MessageFault::NotUtf8: return "明文中有残缺的字符,请删除后再加密.";
    case MessageFault::ControlCharacter: return "明文中有控制字符,请删除后再加密.";
    }
    return {};
}

std::string_view MessageFaultName(MessageFault fault) {
    switch (fault) {
    case MessageFault::ZeroByte: return "ZeroByte";
    case MessageFault::NotUtf8: return "NotUtf8";
    case MessageFault::ControlCharacter: return "ControlCharacter";
    }
    return {};
}

MessageEncoder::MessageEncoder(Encoding encoding) : encoding_(encoding), check_(encoding) {}

char* MessageEncoder::Feed(std::string_view message, char* output) {
    if (encoding_ == Encoding::Text) return encoder_.Feed(message, output);
    // The check reads the piece before the copy, and memmove allows output to overlap message.
    // Checking after the copy could read bytes already overwritten.
    check_.Feed(message);
    std::memmove(output, message.data(), message.size());
    return output + message.size();
}

char* MessageEncoder::Finish(char* output) {
    // CodePage bytes were all written by Feed, and check_ needs no Finish for that encoding.
    if (encoding_ == Encoding::CodePage) return output;
    return encoder_.Finish(output);
}

const MessageFaults& MessageEncoder::Faults() const {
    return encoding_ == Encoding::Text ? encoder_.Faults() : check_.Faults();
}

void EncipherBlocksToHex(const DesKey& key, std::span<const std::uint8_t> blocks,
                         std::span<char> hex) {
    // A stream fed in small pieces often has no whole block yet: the key schedule would cost more
    // than the piece.
    if (blocks.empty()) return;
    // true asks for the enciphering schedule, false in DecipherBlocks for the deciphering one. The
    // schedule is this thread's, so each thread that takes a share of the blocks expands the key
    // for itself.
    Unit_DESCrypt::ExpandKey(key, true);
    EncipherHeldToHex(blocks, hex);
}

MessageEncryptor::MessageEncryptor(const DesKey& key, Encoding encoding)
    : key_(key), encoding_(encoding), encoder_(encoding), check_(encoding) {}

const MessageFaults& MessageEncryptor::Faults() const {
    return encoding_ == Encoding::Text ? encoder_.Faults() : check_.Faults();
}

void MessageEncryptor::AppendHex(std::span<const std::uint8_t> blocks, std::string& hex) {
    if (blocks.empty()) return;
    // Within one Feed or Finish the key is expanded at most once, and not at all if no whole stage
    // comes together.
    if (!scheduleHeld_) Unit_DESCrypt::ExpandKey(key_, true);
    scheduleHeld_ = true;
    // A stage at a time, so that the room resize zeroes is still cached when the digits land.
    for (std::size_t done = 0; done < blocks.size(); done += StagedBytes) {
        const std::size_t count = std::min(StagedBytes, blocks.size() - done);
        const std::size_t start = hex.size();
        // The resize may move the string, so the pointer for the digits is taken from hex.data()
        // afterwards. It also has to come before PrefetchRoom, which starts at the new size and so
        // reaches for the room of the following stage.
        hex.resize(start + 2 * count);
        PrefetchRoom(hex, 2 * StagedBytes);  // for the next stage
        EncipherHeldToHex(blocks.subspan(done, count), std::span(hex.data() + start, 2 * count));
    }
}

void MessageEncryptor::Take(std::span<const std::uint8_t> bytes, std::string& hex) {
    // Counts converted bytes, not input bytes: a Text message for which the encoder writes nothing
    // is still the empty message and gets its one block of zeros.
    if (!bytes.empty()) empty_ = false;
    // Bytes already held come first in the message, so they are topped up to a full stage before
    // any new ones are enciphered directly. With 4000 held and 5000 arriving, 96 complete the
    // stage, 4096 of the other 4904 go straight from bytes, and 808 are held.
    if (stagedSize_ > 0) {
        const std::size_t topUp = std::min(bytes.size(), StagedBytes - stagedSize_);
        std::memcpy(staged_.data() + stagedSize_, bytes.data(), topUp);
        stagedSize_ += topUp;
        bytes = bytes.subspan(topUp);
        // Too few bytes to fill the stage: they have all been copied, and nothing is enciphered
        // yet.
        if (stagedSize_ < StagedBytes) return;
        AppendHex(staged_, hex);
        stagedSize_ = 0;
    }
    const std::size_t whole = bytes.size() / StagedBytes * StagedBytes;
    AppendHex(bytes.first(whole), hex);
    std::memcpy(staged_.data(), bytes.data() + whole, bytes.size() - whole);
    // Less than a stage is held whenever Take returns. Feed's slicing relies on this for room of
    // at least one byte, and Finish for space to fill up the last block.
    stagedSize_ = bytes.size() - whole;
}

void MessageEncryptor::Feed(std::string_view message, std::string& hex) {
    // The thread's schedule may have been replaced since the last call, by another encryptor or
    // decryptor or because this call runs on another thread. Keeping the flag would encipher under
    // the wrong key.
    scheduleHeld_ = false;
    if (encoding_ == Encoding::CodePage) {
        // Slices that end where a stage does, so that whole stages are enciphered from the
        // message itself, checked just before.
        while (!message.empty()) {
            // With 1000 bytes held, the first slice has 3096 and completes the stage. After that
            // nothing is held, so each full slice of 4096 skips the copy into staged_. A slice is
            // never empty, so the loop always moves on.
            const std::string_view slice = message.substr(0, StagedBytes - stagedSize_);
            check_.Feed(slice);
            Take(BytesOf(slice), hex);
            message.remove_prefix(slice.size());
        }
        return;
    }
    std::array<char, MessageEncoder::MaxOutputSize(TextSliceBytes)> converted;
    for (std::size_t at = 0; at < message.size(); at += TextSliceBytes) {
        // A character split between two slices, or between two calls of Feed, stays in the encoder
        // until its remaining bytes arrive.
        const char* end = encoder_.Feed(message.substr(at, TextSliceBytes), converted.data());
        Take(BytesOf({converted.data(), static_cast<std::size_t>(end - converted.data())}), hex);
    }
}

void MessageEncryptor::Finish(std::string& hex) {
    scheduleHeld_ = false;
    if (encoding_ == Encoding::Text) {
        std::array<char, MessageEncoder::MaxOutputSize(0)> converted;
        const char* end = encoder_.Finish(converted.data());
        // The encoder's last bytes must be taken before the fill is worked out, since they can
        // lengthen the last block or fill a stage.
        Take(BytesOf({converted.data(), static_cast<std::size_t>(end - converted.data())}), hex);
    }
    // The last block is filled up with zero bytes; the empty message makes one block of them.
    // Less than a stage is held, so the filled blocks still fit it.
    const std::size_t filled =
        empty_ ? BlockSize : (stagedSize_ + BlockSize - 1) / BlockSize * BlockSize;
    // With 13 bytes held, filled is (13 + 7) / 8 * 8 = 16 and three zeros are added. With none
    // held after a message of exactly 4096 bytes, filled is 0 and no extra block is written;
    // empty_ tells that case from the empty message, which gets 8.
    std::memset(staged_.data() + stagedSize_, 0, filled - stagedSize_);
    AppendHex(std::span(staged_).first(filled), hex);
    stagedSize_ = 0;
}

std::string EncryptMessage(std::string_view message, const DesKey& key, Encoding encoding) {
    MessageEncryptor encryptor(key, encoding);
    std::string hex;
    // The reservation only saves reallocations. Converted text can be longer than the message, for
    // instance where LF becomes CR LF, and AppendHex then grows the string.
    hex.reserve(Unit_DESCrypt::HexLengthOfText(message.size()));
    encryptor.Feed(message, hex);
    encryptor.Finish(hex);
    return hex;
}

// ---- Cipher text to message -------------------------------------------------------------------

std::string_view VerdictSentence(Verdict verdict) {
    switch (verdict) {
    case Verdict::NotHex: return "密文中有不是十六进制数字的字符.";
    case Verdict::NotWholeBlocks: return "密文不完整或多了字符,请重新复制.";
    case Verdict::DataAfterEnd:
    case Verdict::NotText:
    case Verdict::ControlCharacters: return "密匙密码可能不对,或密文已损坏.";
    case Verdict::Whole:
    case Verdict::Empty: break;
    }
    return {};
}

std::string_view VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Whole: return "Whole";
    case Verdict::Empty: return "Empty";
    case Verdict::NotHex: return "NotHex";
    case Verdict::NotWholeBlocks: return "NotWholeBlocks";
    case Verdict::DataAfterEnd: return "DataAfterEnd";
    case Verdict::NotText: return "NotText";
    case Verdict::ControlCharacters: return "ControlCharacters";
    }
    return {};
}

std::size_t CipherTextReader::Feed(std::string_view hex, std::uint8_t* bytes) {
    std::size_t written = 0;
    // Decodes digits to just behind what this call has already written and moves written on.
    const auto decode = [&](std::string_view digits) {
        const auto read = Unit_DESCrypt::DecodeHex(digits, {bytes + written, digits.size()});
        written += read.bytesWritten;
        return read;
    };
    std::size_t i = 0;
    while (!bad_ && i < hex.size()) {
        const HexInputClass inputClass = ClassOf(hex[i]);
        if (inputClass == HexInputClass::Other) {
            // i stays where it is and the loop ends on bad_. Since bad_ is never cleared, later
            // pieces are not read either, and the first bad byte remains the one reported.
            bad_ = BadByte{offset_ + i, static_cast<unsigned char>(hex[i])};
        } else if (inputClass == HexInputClass::Space) {
            ++i;
        } else if (oddDigit_) {
            // Joins a held digit to the next one, whatever white space or piece boundary lay
            // between them. The held digit was counted when it was put aside, so only the second
            // is added to digits_ here.
            const char pair[2] = {*oddDigit_, hex[i]};
            decode({pair, 2});
            oddDigit_.reset();
            ++digits_;
            ++i;
        } else {
            // A run of digits, read pair by pair up to the first other byte; a digit that could
            // not be paired waits for the next one.
            const auto read = decode(hex.substr(i, (hex.size() - i) / 2 * 2));
            digits_ += read.digitsRead;
            i += read.digitsRead;
            if (read.digitsRead > 2 * read.bytesWritten) {
                // One digit more was read than the written bytes account for, as when white space
                // follows the first digit of a pair. It is the last one read, at i - 1, and is
                // already included in digitsRead.
                oddDigit_ = hex[i - 1];
            } else if (i + 1 == hex.size() && ClassOf(hex[i]) == HexInputClass::Digit) {
                // The length given to decode is rounded down to even, which leaves out a single
                // digit at the very end of the piece. In "414" the pair "41" is decoded and the
                // last '4' waits here.
                oddDigit_ = hex[i];
                ++digits_;
                ++i;
            }
        }
    }
    // Advanced only after the loop, so that offset_ + i above is a position in everything fed.
    offset_ += hex.size();
    return written;
}

std::size_t CipherTextReader::Finish(std::uint8_t* bytes) {
    std::size_t written = 0;
    if (oddDigit_) {
        // The digit is already in digits_, so the count stays odd and the verdict can still tell
        // that the cipher text was incomplete.
        Unit_DESCrypt::DecodeHex({&*oddDigit_, 1}, {bytes, 1});
        written = 1;
        oddDigit_.reset();
    }
    // The bytes of all digits so far, up to a whole number of blocks.
    const std::uint64_t total = (digits_ + 1) / 2;
    // 19 digits make 10 bytes: Feed wrote 9, the lone digit makes the tenth, and the fill is 8 - 2
    // = 6, so 16 in all. The outer remainder turns a fill of 8 into 0 when the bytes already form
    // whole blocks or there are none.
    const auto fill = static_cast<std::size_t>((BlockSize - total % BlockSize) % BlockSize);
    std::memset(bytes + written, 0, fill);
    return written + fill;
}

void DecipherBlocks(const DesKey& key, std::span<std::uint8_t> blocks) {
    if (blocks.empty()) return;  // as in EncipherBlocksToHex
    Unit_DESCrypt::ExpandKey(key, false);
    Unit_DESCrypt::CryptBlocks(blocks, blocks);
}

MessageAssembler::MessageAssembler(Encoding encoding) : encoding_(encoding) {}

void MessageAssembler::Feed(std::span<const std::uint8_t> deciphered, std::string& message,
                            bool stopAtFault) {
    std::span<const std::uint8_t> afterEnd;
    if (!ended_) {
        // The end can be searched for before decoding, because a zero byte is never the second
        // half of a code page 936 character.
        const void* zero = std::memchr(deciphered.data(), 0, deciphered.size());
        const std::size_t end =
            zero == nullptr ? deciphered.size()
                            : static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) -
                                                       deciphered.data());
        PassText(deciphered.first(end), message, stopAtFault);
        if (zero == nullptr) return;
        // The text is closed before the bytes behind it are judged, so a character cut off by the
        // zero byte is noted as NotText and takes precedence over DataAfterEnd.
        EndText(message, stopAtFault);
        // Starts at the zero byte itself, which does the test below no harm. Bytes of later pieces
        // all take the other branch and must be zero as well.
        afterEnd = deciphered.subspan(end);
    } else {
        afterEnd = deciphered;
    }
    if (fault_ == Verdict::Whole &&
        std::any_of(afterEnd.begin(), afterEnd.end(), [](std::uint8_t byte) { return byte != 0; }))
        fault_ = Verdict::DataAfterEnd;
}

Verdict MessageAssembler::Finish(std::uint64_t digits, const std::optional<BadByte>& bad,
                                 std::string& message, bool stopAtFault) {
    // Without a zero byte the text ends with the cipher text. This comes before the verdicts on
    // the digits, so the message is completed even when one of them is returned.
    if (!ended_) EndText(message, stopAtFault);
    // What is wrong with the cipher text itself outranks what its bytes decipher to. 20 digits
    // give 20 % 16 = 4 and so NotWholeBlocks, even if the filled-up blocks decipher to a faultless
    // text.
    if (bad) return Verdict::NotHex;
    if (digits == 0) return Verdict::Empty;
    if (digits % DigitsPerBlock != 0) return Verdict::NotWholeBlocks;
    return fault_;
}

void ConvertRun(std::span<const std::uint8_t> deciphered, ConvertedRun& run) {
    const std::string_view bytes = TextOf(deciphered);
    // A caller may pass the same run again, so every field is reset before any early return.
    run.begin = run.end = 0;
    run.text.clear();
    run.fault = Verdict::Whole;
    // The search leaves at least one byte before the run and one after it, so three bytes are the
    // least that can hold one: begin 1, end 2.
    if (bytes.size() < 3) return;
    std::size_t begin = 1;
    while (begin < bytes.size() && !CodePage::IsDecoderCut(bytes, begin)) ++begin;
    // Searched from the back, so the run is as long as possible. If no second cut lies beyond
    // begin, end comes down to begin and the run stays empty.
    std::size_t end = bytes.size() - 1;
    while (end > begin && !CodePage::IsDecoderCut(bytes, end)) --end;
    if (end <= begin) return;
    run.begin = begin;
    run.end = end;
    // A fresh decoder will do, because the run starts at a cut and needs nothing from the bytes
    // before it. That is what lets runs be converted apart from the assembler.
    CodePage::StreamDecoder decoder;
    const std::string_view text = bytes.substr(begin, end - begin);
    AppendConverted(run.text, CodePage::StreamDecoder::MaxOutputSize(text.size()),
                    [&](char* out) { return decoder.Finish(decoder.Feed(text, out, true), true); });
    if (decoder.Fault().kind == CodePage::TextFault::NotText) run.fault = Verdict::NotText;
    if (decoder.Fault().kind == CodePage::TextFault::ControlCharacter)
        run.fault = Verdict::ControlCharacters;
}

void MessageAssembler::FeedAround(std::span<const std::uint8_t> deciphered, const ConvertedRun& run,
                                  std::string& message) {
    // Without a usable run the whole piece takes the ordinary way. After the text's end only Feed
    // looks for non-zero bytes.
    if (ended_ || run.end == run.begin) {
        Feed(deciphered, message, true);
        return;
    }
    PassText(deciphered.first(run.begin), message, true);
    // The run begins a unit: what the decoder holds is finished as the whole text would finish it.
    if (fault_ == Verdict::Whole) {
        AppendConverted(message, CodePage::StreamDecoder::MaxOutputSize(0),
                        [&](char* output) { return decoder_.Finish(output, true); });
        NoteTextFault();
    }
    // A fault before the run ends the message there, so neither the run's text nor the bytes after
    // it may be appended.
    if (fault_ != Verdict::Whole) return;
    message.append(run.text);
    // The run's text already stops at its own fault. Once that is noted here, PassText below
    // returns without adding the bytes after the run.
    fault_ = run.fault;
    PassText(deciphered.subspan(run.end), message, true);
}

void MessageAssembler::PassText(std::span<const std::uint8_t> text, std::string& message,
                                bool stopAtFault) {
    if (encoding_ == Encoding::CodePage) {
        // CodePage bytes go through unjudged, so for that encoding fault_ can only become
        // DataAfterEnd.
        message.append(TextOf(text));
        return;
    }
    // A fault found in a run converted apart is not the decoder's own.
    if (stopAtFault && fault_ != Verdict::Whole) return;
    AppendConverted(message, CodePage::StreamDecoder::MaxOutputSize(text.size()),
                    [&](char* output) { return decoder_.Feed(TextOf(text), output, stopAtFault); });
    NoteTextFault();
}

void MessageAssembler::EndText(std::string& message, bool stopAtFault) {
    // Set ahead of the early return, so that later bytes count as data after the end in every
    // case.
    ended_ = true;
    if (encoding_ == Encoding::CodePage || (stopAtFault && fault_ != Verdict::Whole)) return;
    // A text that ends inside a character is no text.
    AppendConverted(message, CodePage::StreamDecoder::MaxOutputSize(0),
                    [&](char* output) { return decoder_.Finish(output, stopAtFault); });
    NoteTextFault();
}

void MessageAssembler::NoteTextFault() {
    // The decoder's fault is looked at after every conversion, so one noted earlier is met again;
    // this test keeps the first and stops a later one from replacing it.
    if (fault_ != Verdict::Whole) return;
    switch (decoder_.Fault().kind) {
    case CodePage::TextFault::NotText: fault_ = Verdict::NotText; break;
    case CodePage::TextFault::ControlCharacter: fault_ = Verdict::ControlCharacters; break;
    case CodePage::TextFault::None: break;
    }
}

MessageDecryptor::MessageDecryptor(const DesKey& key, Encoding encoding)
    : key_(key), assembler_(encoding) {}

void MessageDecryptor::Feed(std::string_view hex, std::string& message) {
    // Slices of at most two digits for each byte of room left in the stage; once it is full, it
    // is deciphered. Only the first full stage of a Feed expands the key.
    bool scheduleHeld = false;
    while (!hex.empty()) {
        // A digit waiting in the reader cannot overfill the stage: with 4095 bytes staged and one
        // digit held, the slice has two digits, the first completes the last byte and the second
        // waits. White space makes a slice yield fewer bytes, and the loop then goes on with the
        // same stage.
        const std::string_view slice = hex.substr(0, 2 * (StagedBytes - stagedSize_));
        stagedSize_ += reader_.Feed(slice, staged_.data() + stagedSize_);
        hex.remove_prefix(slice.size());
        if (stagedSize_ < StagedBytes) continue;
        if (!scheduleHeld) Unit_DESCrypt::ExpandKey(key_, false);
        scheduleHeld = true;
        const std::span<std::uint8_t> stage = std::span(staged_).first(StagedBytes);
        PrefetchRoom(message, StagedBytes);
        Unit_DESCrypt::CryptBlocks(stage, stage);
        // stopAtFault is false, so the text goes on past a fault and the caller gets all of it,
        // together with the verdict.
        assembler_.Feed(stage, message, false);
        stagedSize_ = 0;
    }
}

Verdict MessageDecryptor::Finish(std::string& message) {
    // The reader fills what it wrote in all up to whole blocks, and every stage deciphered so far
    // was whole blocks.
    stagedSize_ += reader_.Finish(staged_.data() + stagedSize_);
    const std::span<std::uint8_t> blocks = std::span(staged_).first(stagedSize_);
    DecipherBlocks(key_, blocks);
    assembler_.Feed(blocks, message, false);
    stagedSize_ = 0;
    return assembler_.Finish(reader_.Digits(), reader_.FirstBadByte(), message, false);
}

DecryptedMessage DecryptMessage(std::string_view hex, const DesKey& key, Encoding encoding) {
    MessageDecryptor decryptor(key, encoding);
    DecryptedMessage result;
    result.message.reserve(CipherTextReader::MaxOutputSize(hex.size()));
    decryptor.Feed(hex, result.message);
    // Finish may still append to the message, so the result is complete only after this call,
    // whatever the verdict.
    result.verdict = decryptor.Finish(result.message);
    result.badByte = decryptor.FirstBadByte();
    result.digits = decryptor.Digits();
    return result;
}

}  // namespace ExchangeFormat
