// Both directions run a ring of slots through an OrderedPipeline. The calling thread reads each
// chunk straight into a slot and does what must run in order (the zero-byte and UTF-8 checks and
// the codec when enciphering; checking and writing the text when deciphering); the workers do
// the cipher, and so does the calling thread while it waits for them. What a chunk cannot finish (a
// UTF-8 sequence or code-page code cut by the chunk's end, a CR before LF) is carried by the
// codec's converters; the calling thread carries the bytes of a block not yet whole into the next
// slot when enciphering, and cuts cipher text after a whole number of blocks' digits when
// deciphering, so that every slot but the last holds whole blocks and the exchange format's
// functions work on each slot alone.
//
// A regular file longer than one chunk (raw bytes when enciphering, any cipher text) is read
// instead by the thread that enciphers or deciphers each chunk, at the chunk's offset and into a
// buffer of that thread's own, so that reading, the larger part of the work after the cipher, runs
// on every processor too. The calling thread then reads nothing, and writes.

#include "HexStreams.h"

#include "CodePage.h"
#include "ExchangeFormat.h"
#include "Failures.h"
#include "FileDescriptorIo.h"
#include "OrderedPipeline.h"
#include "Utf8Check.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace Cli {
namespace {

using ExchangeFormat::BlockSize;
using ExchangeFormat::DesKey;
using ExchangeFormat::DigitsPerBlock;

constexpr std::size_t MaxWorkers = 6;

// Storage for a slot's bytes: whole pages, aligned for the engine's vector loads and never filled
// on creation.
class AlignedBytes {
public:
    explicit AlignedBytes(std::size_t size) : bytes_(Map(size), Unmap{size}) {}
    char* data() const { return bytes_.get(); }
    std::size_t size() const { return bytes_.get_deleter().size; }

    // Maps all the pages in with one call, where touching them would fault them in one at a time,
    // which costs much more on a virtual machine. A kernel that cannot (before Linux 5.14) leaves
    // them to fault in as before.
    void MapIn() const { madvise(bytes_.get(), size(), MADV_POPULATE_WRITE); }

private:
    static char* Map(std::size_t size) {
        void* pages =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) throw std::bad_alloc();
        return static_cast<char*>(pages);
    }
    struct Unmap {
        std::size_t size;
        void operator()(char* pages) const { munmap(pages, size); }
    };
    std::unique_ptr<char, Unmap> bytes_;
};

// Room for a chunk that the calling thread reads and transforms at once, its own and mapped in
// once: reading into it and working on it then stay in this processor's cache, where a slot's
// storage, which the ring passes round, would not.
char* ThreadChunk(std::size_t size) {
    thread_local std::optional<AlignedBytes> chunk;
    if (!chunk || chunk->size() < size) {
        chunk.emplace(size);
        chunk->MapIn();
    }
    return chunk->data();
}

std::span<const std::uint8_t> BytesOf(const char* bytes, std::size_t size) {
    return {reinterpret_cast<const std::uint8_t*>(bytes), size};
}

std::size_t SlotCount(std::size_t workerCount) {
    return workerCount + 2;
}

std::string DescribeBadByte(const ExchangeFormat::BadByte& bad) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string description = "byte " + std::to_string(bad.offset) + " of the input (0x";
    description += Digits[bad.value >> 4];
    description += Digits[bad.value & 0xF];
    if (bad.value > 32 && bad.value < 127) {
        description += std::string(" '") + static_cast<char>(bad.value) + "'";
    }
    return description + ") is neither a hex digit nor white space";
}

// The bytes a regular file holds from the descriptor's offset on, when they are more than one
// chunk: the threads that encipher or decipher the chunks then read them themselves, side by side.
// The file is read as long as it was when the stream began.
struct FileSpan {
    std::uint64_t start;  // the descriptor's offset
    std::uint64_t size;
};

std::optional<FileSpan> SpanToReadInParallel(int input, std::size_t chunkSize) {
    struct stat status {};
    if (fstat(input, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const off_t start = lseek(input, 0, SEEK_CUR);
    if (start < 0 || status.st_size - start <= static_cast<off_t>(chunkSize)) return std::nullopt;
    return FileSpan{static_cast<std::uint64_t>(start),
                    static_cast<std::uint64_t>(status.st_size - start)};
}

// Leaves the descriptor's offset at the end of what the stream read, as reading it would have.
void SeekPast(int input, const FileSpan& file) {
    lseek(input, static_cast<off_t>(file.start + file.size), SEEK_SET);
}

[[noreturn]] void ThrowZeroByte(std::uint64_t offset) {
    throw RunError("byte " + std::to_string(offset) +
                   " of the message is a zero byte: the format carries text, not binary files, "
                   "and would end the message there");
}

[[noreturn]] void ThrowWrongKey(std::string_view cause) {
    throw RunError(std::string(WrongKeyMessage) + " (" + std::string(cause) + ")");
}

// Checks deciphered code-page bytes and writes them, through the codec when converting.
class PlainTextSink {
public:
    PlainTextSink(int output, bool convertText) : output_(output), convertText_(convertText) {}

    void Write(std::string_view bytes) {
        if (!convertText_) {
            WriteAll(output_, bytes);
            return;
        }
        if (!check_.Feed(bytes)) ThrowNoText();
        text_.resize(CodePage::StreamDecoder::MaxOutputSize(bytes.size()));
        const char* end = decoder_.Feed(bytes, text_.data());
        WriteAll(output_, {text_.data(), static_cast<std::size_t>(end - text_.data())});
    }

    void Finish() {
        if (!convertText_) return;
        if (!check_.Finish()) ThrowNoText();
        text_.resize(CodePage::StreamDecoder::MaxOutputSize(0));
        const char* end = decoder_.Finish(text_.data());
        WriteAll(output_, {text_.data(), static_cast<std::size_t>(end - text_.data())});
    }

private:
    [[noreturn]] static void ThrowNoText() {
        ThrowWrongKey("the deciphered bytes are no text in code page 936");
    }

    int output_;
    bool convertText_;
    ExchangeFormat::TextCheck check_;
    CodePage::StreamDecoder decoder_;
    std::string text_;
};

}  // namespace

std::size_t DefaultWorkerCount() {
    cpu_set_t processors;
    if (sched_getaffinity(0, sizeof processors, &processors) != 0) return 0;
    // The calling thread is busy too, reading, checking and writing: a worker per processor
    // would leave the threads taking turns on the processors.
    const auto count = static_cast<std::size_t>(CPU_COUNT(&processors));
    return count < 2 ? 0 : std::min(count - 1, MaxWorkers);
}

void EncryptStream(int input, int output, std::string_view key, bool convertText,
                   std::size_t chunkSize, std::size_t workerCount) {
    workerCount = std::min(workerCount, MaxWorkers);
    const DesKey folded = Unit_DESCrypt::FoldPassword(key);
    // A slot holds the bytes of a block carried from the last chunk, then what the chunk adds
    // (read into it, or what the codec made of it), then up to a block of zero fill at the end.
    const std::size_t added =
        convertText ? CodePage::StreamEncoder::MaxOutputSize(chunkSize) : chunkSize;
    const std::size_t capacity = BlockSize + added + BlockSize;
    // Raw bytes from a regular file are read by the threads that encipher them, in chunks of whole
    // blocks but the last.
    const std::size_t ownChunkSize = std::max(BlockSize, chunkSize / BlockSize * BlockSize);
    const std::optional<FileSpan> file =
        convertText ? std::nullopt : SpanToReadInParallel(input, ownChunkSize);
    struct Slot {
        explicit Slot(std::size_t capacity) : message(capacity), hex(2 * capacity) {}
        AlignedBytes message;
        AlignedBytes hex;
        std::size_t size = 0;  // whole blocks in message
        // When the thread that enciphers the chunk reads it from the file:
        std::uint64_t offset = 0;  // of the chunk in the message
        std::size_t ownChunk = 0;  // the chunk's size
        std::optional<std::uint64_t> zeroAt;
        std::string failure;  // why reading failed
    };
    std::vector<Slot> slots;
    for (std::size_t i = 0; i < SlotCount(workerCount); ++i) slots.emplace_back(capacity);
    // Reads the slot's chunk into message and checks it, and fills the last one up to a whole
    // block.
    const auto readOwnChunk = [&](Slot& s, char* message) {
        try {
            ReadFullyAt(input, {message, s.ownChunk}, file->start + s.offset, "the message");
        } catch (const RunError& error) {
            s.failure = error.what();
            return false;
        }
        if (const void* zero = std::memchr(message, 0, s.ownChunk)) {
            s.zeroAt =
                s.offset + static_cast<std::uint64_t>(static_cast<const char*>(zero) - message);
            return false;
        }
        const std::size_t fill = (BlockSize - s.ownChunk % BlockSize) % BlockSize;
        std::memset(message + s.ownChunk, 0, fill);
        s.size = s.ownChunk + fill;
        return true;
    };
    const auto encipher = [&](std::size_t slot) {
        Slot& s = slots[slot];
        char* message = s.message.data();
        if (s.ownChunk > 0) {
            message = ThreadChunk(capacity);
            if (!readOwnChunk(s, message)) return;
        }
        ExchangeFormat::EncipherBlocksToHex(folded, BytesOf(message, s.size),
                                            std::span(s.hex.data(), 2 * s.size));
    };
    const auto write = [&](std::size_t slot) {
        const Slot& s = slots[slot];
        if (!s.failure.empty()) throw RunError(s.failure);
        if (s.zeroAt) ThrowZeroByte(*s.zeroAt);
        WriteAll(output, {s.hex.data(), 2 * s.size});
    };
    OrderedPipeline pipeline(slots.size(), workerCount, encipher);
    if (file) {
        for (const Slot& each : slots) each.hex.MapIn();
        for (std::uint64_t offset = 0; offset < file->size; offset += ownChunkSize) {
            Slot& slot = slots[pipeline.NextSlot(write)];
            slot.offset = offset;
            slot.ownChunk = static_cast<std::size_t>(
                std::min<std::uint64_t>(ownChunkSize, file->size - offset));
            pipeline.Submit();
        }
        SeekPast(input, *file);
    } else {
        CodePage::StreamEncoder encoder(CodePage::LeadingByteOrderMark::Drop);
        Utf8Check utf8;
        std::vector<char> chunk(convertText ? chunkSize : 0);
        char carried[BlockSize];
        std::size_t carriedSize = 0;
        std::uint64_t offset = 0;
        bool emptyMessage = true;
        SequentialReader reader(input, "the message");
        for (bool atEnd = false; !atEnd;) {
            Slot& slot = slots[pipeline.NextSlot(write)];
            char* const message = slot.message.data();
            std::memcpy(message, carried, carriedSize);
            char* const piece = convertText ? chunk.data() : message + carriedSize;
            const std::size_t got = reader.Read({piece, chunkSize});
            atEnd = got < chunkSize;
            if (!atEnd && offset == 0) {
                // A stream of more than one chunk goes through every slot.
                for (const Slot& each : slots) {
                    each.message.MapIn();
                    each.hex.MapIn();
                }
            }
            if (const void* zero = std::memchr(piece, 0, got)) {
                ThrowZeroByte(offset +
                              static_cast<std::uint64_t>(static_cast<const char*>(zero) - piece));
            }
            char* end = message + carriedSize + got;
            if (convertText) {
                std::optional<std::uint64_t> fault = utf8.Feed({piece, got});
                if (!fault && atEnd) fault = utf8.Finish();
                if (fault) {
                    throw RunError("byte " + std::to_string(*fault) +
                                   " of the message is not UTF-8; use --raw for a message already "
                                   "in code page 936");
                }
                end = encoder.Feed({piece, got}, message + carriedSize);
                if (atEnd) end = encoder.Finish(end);
            }
            offset += got;
            std::size_t filled = static_cast<std::size_t>(end - message);
            if (filled > 0) emptyMessage = false;
            if (atEnd) {
                // The last block is filled up with zero bytes; the empty message makes one zero
                // block.
                const std::size_t fill =
                    emptyMessage ? BlockSize : (BlockSize - filled % BlockSize) % BlockSize;
                std::memset(message + filled, 0, fill);
                filled += fill;
            }
            slot.size = filled / BlockSize * BlockSize;
            carriedSize = filled - slot.size;
            std::memcpy(carried, message + slot.size, carriedSize);
            pipeline.Submit();
        }
    }
    pipeline.Drain(write);
    WriteAll(output, "\n");
}

namespace {

#if defined(__x86_64__)
// CountAbove32 of the first size / 32 · 32 bytes, thirty-two at a time, for a CPU with AVX2: the
// count is a pass over every byte of the cipher text before any is deciphered, on the calling
// thread when it reads a pipe, and that thread is then what bounds decryption.
__attribute__((target("avx2"))) std::size_t CountAbove32Avx2(const char* text, std::size_t size) {
    std::size_t count = 0;
    const __m256i low7 = _mm256_set1_epi8(0x7F);
    const __m256i limit = _mm256_set1_epi8(32);
    for (std::size_t i = 0; i + 32 <= size;) {
        __m256i lanes = _mm256_setzero_si256();
        for (int round = 0; round < 255 && i + 32 <= size; ++round, i += 32) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpgt_epi8(_mm256_and_si256(bytes, low7), limit));
        }
        const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
        count += static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
                 static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
    }
    return count;
}

// CountAbove32 of the first size / 64 · 64 bytes, for a CPU with AVX-512 BW: a mask bit per byte,
// 64 bytes at a time, counted with one instruction.
__attribute__((target("avx512f,avx512bw,popcnt"))) std::size_t CountAbove32Avx512(
    const char* text, std::size_t size) {
    std::size_t count = 0;
    const __m512i low7 = _mm512_set1_epi8(0x7F);
    const __m512i limit = _mm512_set1_epi8(32);
    for (std::size_t i = 0; i + 64 <= size; i += 64) {
        const __m512i bytes = _mm512_loadu_si512(text + i);
        count += static_cast<std::size_t>(
            __builtin_popcountll(_mm512_cmpgt_epu8_mask(_mm512_and_si512(bytes, low7), limit)));
    }
    return count;
}
#endif

// How many bytes of text are above 32 in their low seven bits: the digits among hex and white
// space, where every byte of 32 or less is white space. A byte that is neither is a fault that the
// decryptor reports wherever it stands, so how it counts does not matter.
std::size_t CountAbove32(const char* text, std::size_t size) {
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__x86_64__)
    static const bool hasAvx512 = __builtin_cpu_supports("avx512bw");
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx512) {
        i = size / 64 * 64;
        count = CountAbove32Avx512(text, i);
    } else if (hasAvx2) {
        i = size / 32 * 32;
        count = CountAbove32Avx2(text, i);
    }
#endif
#if defined(__SSE2__)
    // Sixteen bytes at a time, each lane counting up to 255 before the lanes are summed.
    const __m128i low7 = _mm_set1_epi8(0x7F);
    const __m128i limit = _mm_set1_epi8(32);
    while (i + 16 <= size) {
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 255 && i + 16 <= size; ++round, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpgt_epi8(_mm_and_si128(bytes, low7), limit));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; i < size; ++i) count += (static_cast<unsigned char>(text[i]) & 0x7F) > 32;
    return count;
}

bool IsHexDigit(char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') ||
           (byte >= 'a' && byte <= 'f');
}

// Where each chunk of cipher text read in parallel stands among the blocks: how many digits the
// chunks before it hold, modulo a block's. Each chunk learns it once the one before has added its
// own count; chunks start in order, so none waits on a chunk that has not started.
class DigitPhases {
public:
    // Waits for the count of the chunks before chunk, adds digits (chunk's count) and returns
    // the phase chunk begins at.
    std::size_t Pass(std::uint64_t chunk, std::uint64_t digits) {
        std::unique_lock lock(mutex_);
        turn_.wait(lock, [&] { return passed_ == chunk; });
        const std::size_t phase = phase_;
        phase_ = static_cast<std::size_t>((phase_ + digits) % DigitsPerBlock);
        ++passed_;
        turn_.notify_all();
        return phase;
    }

private:
    std::mutex mutex_;
    std::condition_variable turn_;
    std::uint64_t passed_ = 0;
    std::size_t phase_ = 0;
};

// Reads on from offset in the file span, appends up to wanted digits to digits, white space left
// out, and returns how many it appended. Stops early at the span's end, or at a byte that is
// neither, which the chunk that holds it reports: that chunk's first digits are these, so it
// begins its cipher text at that byte. Throws RunError when reading fails.
std::size_t ReadDigitsAhead(int input, const FileSpan& file, std::uint64_t offset,
                            std::size_t wanted, char* digits) {
    std::size_t count = 0;
    char piece[64];
    while (count < wanted && offset < file.size) {
        const auto size =
            static_cast<std::size_t>(std::min<std::uint64_t>(sizeof piece, file.size - offset));
        ReadFullyAt(input, {piece, size}, file.start + offset, "the cipher text");
        offset += size;
        for (std::size_t i = 0; i < size && count < wanted; ++i) {
            if (IsHexDigit(piece[i])) {
                digits[count++] = piece[i];
            } else if (!ExchangeFormat::IsWhiteSpace(piece[i])) {
                return count;
            }
        }
    }
    return count;
}

}  // namespace

void DecryptStream(int input, int output, std::string_view key, bool convertText,
                   std::size_t chunkSize, std::size_t workerCount) {
    workerCount = std::min(workerCount, MaxWorkers);
    // A slot holds the digits carried from the last chunk (fewer than a block's), then the chunk.
    // Every slot but the last holds a whole number of blocks' digits, so that each is deciphered
    // on its own and the results join up as one decryptor's would. A slot of nothing but digits
    // is decoded and deciphered in place; any other (white space, the last one) goes through a
    // decryptor of its own, which also finds a bad byte.
    //
    // From a regular file, the thread that deciphers a chunk reads it. The digits at its start that
    // finish a block begun before it are left to the chunk that began the block, which reads on
    // past its own end for them: so each slot again holds whole blocks' digits.
    const std::optional<FileSpan> file = SpanToReadInParallel(input, chunkSize);
    DigitPhases phases;
    struct Slot {
        explicit Slot(std::size_t capacity) : hex(capacity), bytes(capacity / 2) {}
        AlignedBytes hex;
        AlignedBytes bytes;
        std::size_t begin = 0;  // of the cipher text in hex
        std::size_t size = 0;
        std::uint64_t offset = 0;  // of the slot's first byte in the input, as the decryptor counts
        std::uint64_t digits = 0;  // in the slot, when it is not the last
        bool last = false;
        // When the thread that deciphers the chunk reads it from the file:
        std::uint64_t chunkOffset = 0;
        std::size_t ownChunk = 0;  // the chunk's size
        bool decoded = false;      // bytes already hold the decoded cipher text
        std::string failure;       // why reading failed
        std::string decrypted;     // the text when a decryptor made it
        std::string_view text;     // the text up to the first zero byte, in bytes or decrypted
        std::optional<ExchangeFormat::BadByte> bad;
        ExchangeFormat::Verdict verdict = ExchangeFormat::Verdict::Empty;
    };
    std::vector<Slot> slots;
    for (std::size_t i = 0; i < SlotCount(workerCount); ++i) {
        slots.emplace_back(DigitsPerBlock + chunkSize);
    }
    const DesKey folded = Unit_DESCrypt::FoldPassword(key);
    const auto bytesOf = [](const Slot& s) {
        return std::span(reinterpret_cast<std::uint8_t*>(s.bytes.data()), s.size / 2);
    };
    // Reads the slot's chunk into hex and cuts it to whole blocks' digits.
    const auto readOwnChunk = [&](Slot& s, char* hex) {
        std::uint64_t digits = 0;
        bool allDigits = false;
        try {
            ReadFullyAt(input, {hex, s.ownChunk}, file->start + s.chunkOffset, "the cipher text");
            // Cipher text is mostly digits alone. Decoding such a chunk whole, which deciphering
            // it needs anyway, also shows how many digits it holds, in place of counting them.
            s.size = s.ownChunk;
            allDigits = !s.last && s.ownChunk % DigitsPerBlock == 0 &&
                        Unit_DESCrypt::DecodeHex({hex, s.ownChunk}, bytesOf(s)).ok;
            digits = allDigits ? s.ownChunk : CountAbove32(hex, s.ownChunk);
        } catch (const RunError& error) {
            s.failure = error.what();
        }
        // Even a chunk that could not be read passes its turn, or the chunks after it would wait
        // for ever.
        const std::size_t phase = phases.Pass(s.chunkOffset / chunkSize, digits);
        if (!s.failure.empty()) return;
        std::size_t begin = 0;
        for (std::size_t skip = (DigitsPerBlock - phase) % DigitsPerBlock;
             skip > 0 && begin < s.ownChunk; ++begin) {
            if (IsHexDigit(hex[begin])) {
                --skip;
                --digits;
            } else if (!ExchangeFormat::IsWhiteSpace(hex[begin])) {
                break;
            }
        }
        s.begin = begin;
        s.offset = s.chunkOffset + begin;
        s.size = s.ownChunk - begin;
        s.digits = digits;
        s.decoded = allDigits && phase == 0;  // and so the slot holds the whole chunk
        if (s.last || digits % DigitsPerBlock == 0) return;
        try {
            const std::size_t ahead =
                ReadDigitsAhead(input, *file, s.chunkOffset + s.ownChunk,
                                DigitsPerBlock - digits % DigitsPerBlock, hex + s.ownChunk);
            s.size += ahead;
            s.digits += ahead;
        } catch (const RunError& error) {
            s.failure = error.what();
        }
    };
    const auto decipherInPlace = [&](Slot& s, const char* hex) {
        const std::span<std::uint8_t> bytes = bytesOf(s);
        if (!s.decoded && !Unit_DESCrypt::DecodeHex({hex + s.begin, s.size}, bytes).ok) {
            return false;
        }
        ExchangeFormat::DecipherBlocks(folded, bytes);
        const auto* zero =
            static_cast<const std::uint8_t*>(std::memchr(bytes.data(), 0, bytes.size()));
        const auto* end = bytes.data() + bytes.size();
        s.text = {s.bytes.data(), static_cast<std::size_t>((zero ? zero : end) - bytes.data())};
        s.verdict = zero && std::any_of(zero, end, [](std::uint8_t byte) { return byte != 0; })
                        ? ExchangeFormat::Verdict::DataAfterEnd
                        : ExchangeFormat::Verdict::Whole;
        return true;
    };
    const auto decipher = [&](std::size_t slot) {
        Slot& s = slots[slot];
        s.bad.reset();
        char* hex = s.hex.data();
        if (s.ownChunk > 0) {
            hex = ThreadChunk(s.hex.size());
            readOwnChunk(s, hex);
            if (!s.failure.empty()) return;
        }
        const bool wholeBlocksOfDigits =
            !s.last && s.size > 0 && s.digits == s.size && s.size % DigitsPerBlock == 0;
        if (wholeBlocksOfDigits && decipherInPlace(s, hex)) return;
        ExchangeFormat::StreamDecryptor decryptor(key);
        s.decrypted.clear();
        s.bad = decryptor.Feed({hex + s.begin, s.size}, s.decrypted);
        if (!s.bad) s.verdict = decryptor.Finish(s.decrypted);
        s.text = s.decrypted;
    };

    PlainTextSink sink(output, convertText);
    bool anyDigit = false;
    bool ended = false;  // a zero byte has ended the text
    bool dataAfterEnd = false;
    bool partBlock = false;  // the digits end inside a block
    const auto take = [&](std::size_t slot) {
        const Slot& s = slots[slot];
        if (!s.failure.empty()) throw RunError(s.failure);
        if (s.bad) throw RunError(DescribeBadByte({s.offset + s.bad->offset, s.bad->value}));
        if (s.verdict != ExchangeFormat::Verdict::Empty) anyDigit = true;
        if (s.verdict == ExchangeFormat::Verdict::DataAfterEnd) dataAfterEnd = true;
        if (s.verdict == ExchangeFormat::Verdict::NotWholeBlocks) partBlock = true;
        if (ended) {
            // After the end of the text every byte must be zero; the decryptor of this slot saw
            // text where it saw non-zero bytes before its own first zero byte.
            if (!s.text.empty()) dataAfterEnd = true;
        } else if (s.verdict != ExchangeFormat::Verdict::NotWholeBlocks) {
            sink.Write(s.text);
            ended = !s.last && s.text.size() < s.digits / 2;
        }
    };
    OrderedPipeline pipeline(slots.size(), workerCount, decipher);
    if (file) {
        for (const Slot& each : slots) each.bytes.MapIn();
        for (std::uint64_t offset = 0; offset < file->size; offset += chunkSize) {
            Slot& slot = slots[pipeline.NextSlot(take)];
            slot.chunkOffset = offset;
            slot.ownChunk =
                static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, file->size - offset));
            slot.last = offset + slot.ownChunk == file->size;
            pipeline.Submit();
        }
        SeekPast(input, *file);
    } else {
        char carried[DigitsPerBlock];
        std::size_t carriedSize = 0;
        std::uint64_t offset = 0;
        SequentialReader reader(input, "the cipher text");
        for (bool atEnd = false; !atEnd;) {
            Slot& slot = slots[pipeline.NextSlot(take)];
            char* const hex = slot.hex.data();
            std::memcpy(hex, carried, carriedSize);
            const std::size_t got = reader.Read({hex + carriedSize, chunkSize});
            atEnd = got < chunkSize;
            if (!atEnd && offset == 0) {
                // A stream of more than one chunk goes through every slot.
                for (const Slot& each : slots) {
                    each.hex.MapIn();
                    each.bytes.MapIn();
                }
            }
            slot.offset = offset - carriedSize;
            slot.last = atEnd;
            offset += got;
            std::size_t size = carriedSize + got;
            carriedSize = 0;
            if (!atEnd) {
                // Cuts after the last digit that completes a block and carries the digits after it.
                // When one of those is no digit the slot keeps it, and its decryptor reports it.
                const std::size_t digits = CountAbove32(hex, size);
                std::size_t cut = size;
                std::size_t over = digits % DigitsPerBlock;
                while (over > 0 && cut > 0) {
                    const char byte = hex[--cut];
                    if (ExchangeFormat::IsWhiteSpace(byte)) continue;
                    if (!IsHexDigit(byte)) break;
                    carried[--over] = byte;
                }
                if (over == 0) {
                    carriedSize = digits % DigitsPerBlock;
                    size = cut;
                    slot.digits = digits - carriedSize;
                } else {
                    slot.digits = digits;
                }
            }
            slot.size = size;
            pipeline.Submit();
        }
    }
    pipeline.Drain(take);

    if (!anyDigit) throw RunError("the input holds no cipher text");
    if (partBlock) {
        ThrowWrongKey("its digit count is no multiple of 16");
    }
    if (dataAfterEnd) ThrowWrongKey("bytes follow the end of the text");
    sink.Finish();
}

}  // namespace Cli
