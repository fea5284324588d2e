// Raw bytes are enciphered in a ring of slots run through an OrderedPipeline. Each slot holds
// whole blocks of code-page bytes; the workers encipher them into hex, and the calling thread
// writes the hex in order. The slots are filled in one of two ways:
// - from a regular file longer than one chunk, the thread that enciphers a chunk reads it itself,
//   at the chunk's offset, into a buffer of its own: reading, the larger part of the work after
//   the cipher, then runs on every processor too;
// - from anything else, the calling thread reads in order, through the exchange format's encoder,
//   and carries the bytes of a block not yet whole into the next slot.
// Text takes a path of its own (EncryptTextStream.cpp).

#include "HexStreams.h"

#include "EncryptTextStream.h"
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

struct EncryptSlot {
    explicit EncryptSlot(std::size_t capacity) : message(capacity), hex(2 * capacity) {}
    AlignedBytes message;
    AlignedBytes hex;
    std::size_t size = 0;  // whole blocks in message
    // When the thread that enciphers the chunk reads it from the file:
    std::uint64_t offset = 0;  // of the chunk in the message
    std::size_t ownChunk = 0;  // the chunk's size
    std::optional<std::uint64_t> zeroAt;
    std::string failure;    // why reading failed
    bool mappedIn = false;  // hex, by the thread that first enciphers into it
};

class Encryption {
public:
    Encryption(int input, int output, const DesKey& key, std::size_t chunkSize,
               std::size_t workerCount);

    void Run();

private:
    // The step of a worker: reads the slot's chunk when it is the worker's to read, then
    // enciphers the slot.
    void Encipher(std::size_t slot);
    // Reads the slot's chunk from the file into message, checks it and fills the last one up to a
    // whole block; false when it cannot be enciphered.
    bool ReadOwnChunk(EncryptSlot& slot, char* message);
    void Write(std::size_t slot);

    void FromFile(OrderedPipeline& pipeline, const FileSpan& file);
    void InOrder(OrderedPipeline& pipeline);
    // Fills the slot with the carried bytes and the next piece, and carries the bytes of a block
    // not yet whole on; returns whether the input ended.
    bool FillInOrder(EncryptSlot& slot, bool& firstChunk);

    int input_;
    int output_;
    DesKey key_;
    std::size_t chunkSize_;
    std::size_t workerCount_;
    std::size_t capacity_;
    // Raw bytes from a regular file are read by the threads that encipher them, in chunks of whole
    // blocks but the last.
    std::size_t ownChunkSize_;
    std::optional<FileSpan> file_;
    std::vector<EncryptSlot> slots_;

    // Reading in order:
    std::optional<SequentialReader> reader_;
    ExchangeFormat::MessageEncoder encoder_{Encoding::CodePage};
    char carried_[BlockSize] = {};
    std::size_t carriedSize_ = 0;
    bool emptyMessage_ = true;
};

Encryption::Encryption(int input, int output, const DesKey& key, std::size_t chunkSize,
                       std::size_t workerCount)
    : input_(input),
      output_(output),
      key_(key),
      chunkSize_(chunkSize),
      workerCount_(workerCount),
      // A slot holds the bytes of a block carried from the last chunk, then the chunk read into
      // it, then up to a block of zero fill at the end.
      capacity_(BlockSize + chunkSize + BlockSize),
      ownChunkSize_(std::max(BlockSize, chunkSize / BlockSize * BlockSize)),
      file_(SpanToReadInParallel(input, ownChunkSize_)) {
    for (std::size_t i = 0; i < SlotCount(workerCount_); ++i) slots_.emplace_back(capacity_);
}

void Encryption::Run() {
    OrderedPipeline pipeline(slots_.size(), workerCount_,
                             [this](std::size_t slot) { Encipher(slot); });
    if (file_)
        FromFile(pipeline, *file_);
    else
        InOrder(pipeline);
    pipeline.Drain([this](std::size_t slot) { Write(slot); });
    WriteAll(output_, "\n");
}

bool Encryption::ReadOwnChunk(EncryptSlot& s, char* message) {
    try {
        ReadFullyAt(input_, {message, s.ownChunk}, file_->start + s.offset, "the message");
    } catch (const RunError& error) {
        s.failure = error.what();
        return false;
    }
    if (const void* zero = std::memchr(message, 0, s.ownChunk)) {
        s.zeroAt = s.offset + static_cast<std::uint64_t>(static_cast<const char*>(zero) - message);
        return false;
    }
    const std::size_t fill = (BlockSize - s.ownChunk % BlockSize) % BlockSize;
    std::memset(message + s.ownChunk, 0, fill);
    s.size = s.ownChunk + fill;
    return true;
}

void Encryption::Encipher(std::size_t slot) {
    EncryptSlot& s = slots_[slot];
    char* message = s.message.data();
    if (s.ownChunk > 0) {
        // Each slot's pages are mapped in by the first thread that uses it, side by side with the
        // others, rather than all of them on the calling thread before any thread starts.
        if (!s.mappedIn) s.hex.MapIn();
        s.mappedIn = true;
        message = ThreadChunk(capacity_);
        if (!ReadOwnChunk(s, message)) return;
    }
    ExchangeFormat::EncipherBlocksToHex(key_, BytesOf(message, s.size),
                                        std::span(s.hex.data(), 2 * s.size));
}

void Encryption::Write(std::size_t slot) {
    const EncryptSlot& s = slots_[slot];
    if (!s.failure.empty()) throw RunError(s.failure);
    if (s.zeroAt) RefuseZeroByte(*s.zeroAt);
    WriteAll(output_, {s.hex.data(), 2 * s.size});
}

void Encryption::FromFile(OrderedPipeline& pipeline, const FileSpan& file) {
    pipeline.SubmitChunksOf(
        file.size, ownChunkSize_, [this](std::size_t done) { Write(done); },
        [this](std::size_t slot, std::uint64_t offset, std::size_t size) {
            slots_[slot].offset = offset;
            slots_[slot].ownChunk = size;
        });
    SeekPast(input_, file);
}

void Encryption::InOrder(OrderedPipeline& pipeline) {
    reader_.emplace(input_, "the message");
    bool firstChunk = true;
    pipeline.SubmitUntilEnd(
        [this](std::size_t done) { Write(done); },
        [&](std::size_t slot) { return FillInOrder(slots_[slot], firstChunk); });
}

bool Encryption::FillInOrder(EncryptSlot& slot, bool& firstChunk) {
    char* const message = slot.message.data();
    std::memcpy(message, carried_, carriedSize_);
    // The bytes are read straight into the slot, where the encoder leaves them.
    char* const piece = message + carriedSize_;
    const std::size_t got = reader_->Read({piece, chunkSize_});
    const bool atEnd = got < chunkSize_;
    if (!atEnd && firstChunk) {
        // A stream of more than one chunk goes through every slot.
        for (const EncryptSlot& each : slots_) {
            each.message.MapIn();
            each.hex.MapIn();
        }
    }
    firstChunk = false;
    char* end = encoder_.Feed({piece, got}, message + carriedSize_);
    if (atEnd) end = encoder_.Finish(end);
    RefuseFaults(encoder_.Faults());
    std::size_t filled = static_cast<std::size_t>(end - message);
    if (filled > 0) emptyMessage_ = false;
    if (atEnd) {
        // The last block is filled up with zero bytes; the empty message makes one zero block.
        const std::size_t fill =
            emptyMessage_ ? BlockSize : (BlockSize - filled % BlockSize) % BlockSize;
        std::memset(message + filled, 0, fill);
        filled += fill;
    }
    slot.size = filled / BlockSize * BlockSize;
    carriedSize_ = filled - slot.size;
    std::memcpy(carried_, message + slot.size, carriedSize_);
    return atEnd;
}

}  // namespace

void EncryptStream(int input, int output, const DesKey& key, Encoding encoding,
                   std::size_t chunkSize, std::size_t workerCount) {
    if (encoding == Encoding::Text)
        EncryptTextStream(input, output, key, chunkSize, workerCount);
    else
        Encryption(input, output, key, chunkSize, workerCount).Run();
}

}  // namespace Cli
