// Deciphering runs a ring of slots through an OrderedPipeline. Every slot but the last holds a
// whole number of blocks' digits, so that each is decoded and deciphered on its own, by a worker,
// and the results join up in order, on the calling thread, in the exchange format's assembler as
// one decryptor's would. A slot of nothing but digits is decoded in place; any other goes through
// a cipher-text reader of its own, which also finds a bad byte. The slots are filled in one of two
// ways:
// - from a regular file longer than one chunk, the thread that deciphers a chunk reads it itself.
//   The digits at its start that finish a block begun before it are left to the chunk that began
//   the block, which reads on past its own end for them: so each slot again holds whole blocks'
//   digits;
// - from anything else, the calling thread reads in order and cuts each chunk after the last digit
//   that completes a block, carrying the digits after it into the next slot.

#include "HexStreams.h"

#include "ChunkPhases.h"
#include "Failures.h"
#include "FileDescriptorIo.h"
#include "InputReading.h"
#include "OrderedPipeline.h"
#include "Refusals.h"
#include "StreamMemory.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Cli {
namespace {

// A UTF-8 byte-order mark at the start of the cipher text, which an editor on Windows writes
// before the digits of a file it saves, counts as white space; anywhere else it is a bad byte.
constexpr std::size_t MarkSize = 3;

bool IsByteOrderMark(std::string_view bytes) {
    return bytes.size() == MarkSize && ExchangeFormat::WithoutByteOrderMark(bytes).empty();
}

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
        const ExchangeFormat::DigitWalk walk = ExchangeFormat::WalkDigits(
            {piece, size}, wanted - count, ExchangeFormat::Direction::Forward, digits + count);
        count += walk.digits;
        if (walk.stopped) return count;
    }
    return count;
}

struct DecryptSlot {
    explicit DecryptSlot(std::size_t capacity)
        : hex(capacity), bytes(ExchangeFormat::CipherTextReader::MaxOutputSize(capacity)) {}
    std::uint8_t* Bytes() const { return reinterpret_cast<std::uint8_t*>(bytes.data()); }

    AlignedBytes hex;
    AlignedBytes bytes;
    std::size_t begin = 0;  // of the cipher text in hex
    std::size_t size = 0;
    std::uint64_t offset = 0;  // of the slot's first byte in the input, as a reader counts
    std::uint64_t digits = 0;  // in the slot
    bool last = false;
    // When the thread that deciphers the chunk reads it from the file:
    std::uint64_t chunkOffset = 0;
    std::size_t ownChunk = 0;  // the chunk's size
    bool decoded = false;      // bytes already hold the decoded cipher text
    bool mappedIn = false;     // bytes, by the thread that first deciphers into them
    std::string failure;       // why reading failed
    std::span<const std::uint8_t> deciphered;
    bool zeroFree = false;             // no zero byte among the deciphered bytes
    ExchangeFormat::ConvertedRun run;  // of Text, when zeroFree
    std::optional<ExchangeFormat::BadByte> bad;
};

class Decryption {
public:
    Decryption(int input, int output, const DesKey& key, Encoding encoding, std::size_t chunkSize,
               std::size_t workerCount);

    void Run();

private:
    // The step of a worker: reads the slot's chunk when it is the worker's to read, then decodes
    // its digits and deciphers them.
    void Decipher(std::size_t slot);
    // Reads the slot's chunk from the file into hex, decoding it when it is digits alone, and
    // cuts it to whole blocks' digits.
    void ReadOwnChunk(DecryptSlot& slot, char* hex);
    // Leaves the digits that finish a block begun before the slot's chunk out, and reads on past
    // its end for the digits that finish its own last block.
    void CutToWholeBlocks(DecryptSlot& slot, char* hex, std::size_t phase);
    // Passes the slot's text on to the output, through the assembler.
    void Take(std::size_t slot);

    void FromFile(OrderedPipeline& pipeline, const FileSpan& file);
    void InOrder(OrderedPipeline& pipeline);
    // Reads the next chunk into the slot after the carried digits and carries the digits of a
    // block not yet whole on; returns whether the input ended.
    bool FillInOrder(DecryptSlot& slot, bool& firstChunk);

    int input_;
    int output_;
    DesKey key_;
    Encoding encoding_;
    std::size_t chunkSize_;
    std::size_t workerCount_;
    std::optional<FileSpan> file_;
    bool leadingMark_ = false;  // the file begins with a byte-order mark
    ChunkPhases phases_;
    std::vector<DecryptSlot> slots_;

    // Reading in order:
    std::optional<SequentialReader> reader_;
    char carried_[DigitsPerBlock] = {};
    std::size_t carriedSize_ = 0;
    std::uint64_t offset_ = 0;

    // Taking the slots in order:
    ExchangeFormat::MessageAssembler assembler_;
    std::string text_;
    std::uint64_t digitsTaken_ = 0;
};

Decryption::Decryption(int input, int output, const DesKey& key, Encoding encoding,
                       std::size_t chunkSize, std::size_t workerCount)
    : input_(input),
      output_(output),
      key_(key),
      encoding_(encoding),
      chunkSize_(chunkSize),
      workerCount_(workerCount),
      file_(SpanToReadInParallel(input, chunkSize)),
      phases_(DigitsPerBlock, DeepSlotCount(workerCount)),
      assembler_(encoding) {
    // A slot holds the digits carried from the last chunk (fewer than a block's), then the chunk.
    for (std::size_t i = 0; i < DeepSlotCount(workerCount_); ++i)
        slots_.emplace_back(DigitsPerBlock + chunkSize);
}

void Decryption::Run() {
    OrderedPipeline pipeline(slots_.size(), workerCount_,
                             [this](std::size_t slot) { Decipher(slot); });
    if (file_)
        FromFile(pipeline, *file_);
    else
        InOrder(pipeline);
    pipeline.Drain([this](std::size_t slot) { Take(slot); });
    text_.clear();
    const ExchangeFormat::Verdict verdict =
        assembler_.Finish(digitsTaken_, std::nullopt, text_, true);
    WriteAll(output_, text_);
    RefuseUnlessWhole(verdict);
}

void Decryption::ReadOwnChunk(DecryptSlot& s, char* hex) {
    std::uint64_t digits = 0;
    bool allDigits = false;
    try {
        ReadFullyAt(input_, {hex, s.ownChunk}, file_->start + s.chunkOffset, "the cipher text");
        if (leadingMark_) {
            for (std::uint64_t i = s.chunkOffset;
                 i < std::min<std::uint64_t>(MarkSize, s.chunkOffset + s.ownChunk); ++i)
                hex[i - s.chunkOffset] = ' ';
        }
        // Cipher text is mostly digits alone. Decoding such a chunk whole, which deciphering it
        // needs anyway, also shows how many digits it holds, in place of counting them.
        allDigits = !s.last && s.ownChunk % DigitsPerBlock == 0 &&
                    ExchangeFormat::DecodeHex({hex, s.ownChunk}, {s.Bytes(), s.ownChunk / 2}).ok;
        digits =
            allDigits ? s.ownChunk : ExchangeFormat::CountHexDigitsAmongBlanks({hex, s.ownChunk});
    } catch (const RunError& error) {
        s.failure = error.what();
    }
    // Even a chunk that could not be read passes its turn, or the chunks after it would wait for
    // ever.
    const std::size_t phase = phases_.Pass(s.chunkOffset / chunkSize_, digits);
    if (!s.failure.empty()) return;
    s.digits = digits;
    s.decoded = allDigits && phase == 0;  // and so the slot holds the whole chunk
    CutToWholeBlocks(s, hex, phase);
}

void Decryption::CutToWholeBlocks(DecryptSlot& s, char* hex, std::size_t phase) {
    const ExchangeFormat::DigitWalk skipped =
        ExchangeFormat::WalkDigits({hex, s.ownChunk}, (DigitsPerBlock - phase) % DigitsPerBlock,
                                   ExchangeFormat::Direction::Forward);
    const std::size_t begin = skipped.length;
    s.digits -= skipped.digits;
    s.begin = begin;
    s.offset = s.chunkOffset + begin;
    s.size = s.ownChunk - begin;
    if (s.last || s.digits % DigitsPerBlock == 0) return;
    try {
        const std::size_t ahead =
            ReadDigitsAhead(input_, *file_, s.chunkOffset + s.ownChunk,
                            DigitsPerBlock - s.digits % DigitsPerBlock, hex + s.ownChunk);
        s.size += ahead;
        s.digits += ahead;
    } catch (const RunError& error) {
        s.failure = error.what();
    }
}

void Decryption::Decipher(std::size_t slot) {
    DecryptSlot& s = slots_[slot];
    s.bad.reset();
    char* hex = s.hex.data();
    if (s.ownChunk > 0) {
        // Each slot's pages are mapped in by the first thread that uses it, side by side with the
        // others, rather than all of them on the calling thread before any thread starts.
        if (!s.mappedIn) s.bytes.MapIn();
        s.mappedIn = true;
        hex = ThreadChunk(s.hex.size());
        ReadOwnChunk(s, hex);
        if (!s.failure.empty()) return;
    }
    std::uint8_t* const bytes = s.Bytes();
    std::size_t count = s.size / 2;
    const bool wholeBlocksOfDigits =
        !s.last && s.size > 0 && s.digits == s.size && s.size % DigitsPerBlock == 0;
    if (!s.decoded && !(wholeBlocksOfDigits &&
                        ExchangeFormat::DecodeHex({hex + s.begin, s.size}, {bytes, count}).ok)) {
        ExchangeFormat::CipherTextReader reader;
        count = reader.Feed({hex + s.begin, s.size}, bytes);
        if (s.last) count += reader.Finish(bytes + count);
        s.bad = reader.FirstBadByte();
        s.digits = reader.Digits();
    }
    ExchangeFormat::DecipherBlocks(key_, {bytes, count / BlockSize * BlockSize});
    s.deciphered = {bytes, count};
    s.zeroFree = std::memchr(bytes, 0, count) == nullptr;
    s.run.end = s.run.begin = 0;
    // The text between the first and the last place to cut is converted here, on any thread;
    // the calling thread joins the bytes around it.
    if (encoding_ == Encoding::Text && s.zeroFree) ExchangeFormat::ConvertRun(s.deciphered, s.run);
}

void Decryption::Take(std::size_t slot) {
    const DecryptSlot& s = slots_[slot];
    if (!s.failure.empty()) throw RunError(s.failure);
    if (s.bad) RefuseBadByte({s.offset + s.bad->offset, s.bad->value});
    digitsTaken_ += s.digits;
    // The last block of digits that make no whole blocks is no block a sender wrote.
    if (digitsTaken_ % DigitsPerBlock != 0) return;
    // Raw bytes are written from the slot, where a copy through the assembler would leave the
    // calling thread the one that holds the others up.
    if (s.zeroFree && assembler_.PassesBytesAsTheyAre()) {
        WriteAll(output_,
                 {reinterpret_cast<const char*>(s.deciphered.data()), s.deciphered.size()});
        return;
    }
    text_.clear();
    assembler_.FeedAround(s.deciphered, s.run, text_);
    WriteAll(output_, text_);
}

void Decryption::FromFile(OrderedPipeline& pipeline, const FileSpan& file) {
    if (file.size >= MarkSize) {
        char start[MarkSize];
        ReadFullyAt(input_, start, file.start, "the cipher text");
        leadingMark_ = IsByteOrderMark({start, MarkSize});
    }
    pipeline.SubmitChunksOf(
        file.size, chunkSize_, [this](std::size_t done) { Take(done); },
        [&](std::size_t slot, std::uint64_t offset, std::size_t size) {
            slots_[slot].chunkOffset = offset;
            slots_[slot].ownChunk = size;
            slots_[slot].last = offset + size == file.size;
        });
    SeekPast(input_, file);
}

void Decryption::InOrder(OrderedPipeline& pipeline) {
    reader_.emplace(input_, "the cipher text");
    // The first bytes go ahead of the first chunk, as digits carried into it do, unless they are
    // a byte-order mark.
    carriedSize_ = reader_->Read({carried_, MarkSize});
    offset_ = carriedSize_;
    if (IsByteOrderMark({carried_, carriedSize_})) carriedSize_ = 0;
    bool firstChunk = true;
    pipeline.SubmitUntilEnd(
        [this](std::size_t done) { Take(done); },
        [&](std::size_t slot) { return FillInOrder(slots_[slot], firstChunk); });
}

bool Decryption::FillInOrder(DecryptSlot& slot, bool& firstChunk) {
    char* const hex = slot.hex.data();
    std::memcpy(hex, carried_, carriedSize_);
    const std::size_t got = reader_->Read({hex + carriedSize_, chunkSize_});
    const bool atEnd = got < chunkSize_;
    if (!atEnd && firstChunk) {
        // A stream of more than one chunk goes through every slot.
        for (const DecryptSlot& each : slots_) {
            each.hex.MapIn();
            each.bytes.MapIn();
        }
    }
    firstChunk = false;
    slot.begin = 0;
    slot.offset = offset_ - carriedSize_;
    slot.last = atEnd;
    offset_ += got;
    slot.size = carriedSize_ + got;
    carriedSize_ = 0;
    if (atEnd) return true;
    // Cuts after the last digit that completes a block and carries the digits after it. When one
    // of those is no digit the slot keeps it, and its reader reports it.
    const std::size_t digits = ExchangeFormat::CountHexDigitsAmongBlanks({hex, slot.size});
    const std::size_t over = digits % DigitsPerBlock;
    const ExchangeFormat::DigitWalk carried = ExchangeFormat::WalkDigits(
        {hex, slot.size}, over, ExchangeFormat::Direction::Backward, carried_);
    slot.digits = digits;
    if (carried.digits == over) {
        carriedSize_ = over;
        slot.size -= carried.length;
        slot.digits -= carriedSize_;
    }
    return false;
}

}  // namespace

void DecryptStream(int input, int output, const DesKey& key, Encoding encoding,
                   std::size_t chunkSize, std::size_t workerCount) {
    Decryption(input, output, key, encoding, chunkSize, workerCount).Run();
}

}  // namespace Cli
