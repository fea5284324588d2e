// Text is enciphered on every processor: each slot of the ring is a piece of the UTF-8 message cut
// where the encoder begins a unit (CodePage::CutPointAtOrAfter), so that a worker encodes it on
// its own exactly as the whole text would be encoded there. A piece's place among the blocks is
// the count of the code-page bytes of the pieces before it (ChunkPhases): the worker enciphers the
// whole blocks that lie within its bytes and leaves the few bytes at either end, which share a
// block with a neighbour, to the calling thread, which joins them in order as it writes the hex.
//
// From a regular file longer than one chunk the worker reads its own chunk, with three bytes more
// on either side, enough to find both cuts; from anything else the calling thread reads the pieces
// and carries the bytes after each cut into the next slot. The faults of a piece are refused when
// the calling thread reaches it, so that the one named is the first of the message.

#include "EncryptTextStream.h"

#include "ChunkPhases.h"
#include "Failures.h"
#include "FileDescriptorIo.h"
#include "InputReading.h"
#include "OrderedPipeline.h"
#include "Refusals.h"
#include "StreamMemory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace Cli {
namespace {

using CodePage::StreamEncoder;

// Bytes a cut looks at on either side of a chunk's end.
constexpr std::size_t CutReach = 3;

// A block's bytes or fewer, at one end of a piece's code-page bytes.
struct BlockEnd {
    std::array<char, BlockSize> bytes{};
    std::size_t size = 0;
};

struct TextSlot {
    TextSlot(std::size_t pieceCapacity, std::size_t hexCapacity)
        : piece(pieceCapacity), hex(hexCapacity) {}
    AlignedBytes piece;  // the UTF-8 piece, when the calling thread read it
    AlignedBytes hex;
    std::uint64_t chunk = 0;  // the piece's number
    std::size_t size = 0;     // of the piece the calling thread read
    // When the thread that enciphers the chunk reads it from the file:
    std::uint64_t offset = 0;  // of the chunk in the message
    std::size_t ownChunk = 0;  // the chunk's size
    // What the worker made of the piece:
    std::uint64_t pieceOffset = 0;  // of its first byte in the message
    BlockEnd head;                  // the bytes that complete the block of the pieces before
    std::size_t hexSize = 0;        // digits of the whole blocks within the piece
    BlockEnd tail;                  // the bytes that begin a block the pieces after complete
    ExchangeFormat::MessageFaults faults;
    std::string failure;    // why reading failed
    bool mappedIn = false;  // hex, by the thread that first enciphers into it
};

class TextEncryption {
public:
    TextEncryption(int input, int output, const DesKey& key, std::size_t chunkSize,
                   std::size_t workerCount);

    void Run();

private:
    // The step of a worker: reads the slot's chunk when it is the worker's to read, then encodes
    // and enciphers its piece.
    void Encipher(std::size_t slot);
    // Reads the chunk and the bytes around it that its cuts look at into window and returns its
    // piece, from the cut at its start to the cut at its end; an empty piece when reading fails.
    std::string_view ReadOwnPiece(TextSlot& slot, char* window);
    void EncodePiece(TextSlot& slot, std::string_view piece, char* encoded);
    // Writes the hex of the slot's piece, joining its ends to the blocks they share.
    void Write(std::size_t slot);
    // Appends bytes to the block begun before and writes the block's hex once it is whole.
    void Join(const BlockEnd& bytes);

    void FromFile(OrderedPipeline& pipeline, const FileSpan& file);
    void InOrder(OrderedPipeline& pipeline);
    // Reads the next piece into the slot after the bytes carried from the last cut, cuts it and
    // carries what follows the cut on; returns whether the input ended.
    bool FillInOrder(TextSlot& slot, bool& firstChunk);

    int input_;
    int output_;
    DesKey key_;
    std::size_t chunkSize_;
    std::size_t workerCount_;
    std::optional<FileSpan> file_;
    ChunkPhases phases_;
    std::vector<TextSlot> slots_;
    std::uint64_t chunks_ = 0;  // pieces made so far

    // Reading in order:
    std::optional<SequentialReader> reader_;
    std::array<char, CutReach> carried_{};
    std::size_t carriedSize_ = 0;
    std::uint64_t offset_ = 0;  // of the next piece in the message

    // Writing in order:
    BlockEnd open_;  // the code-page bytes of a block not yet whole
    bool emptyMessage_ = true;
};

// The room a worker needs: the chunk with the bytes its cuts look at, then its code-page bytes.
std::size_t WindowSize(std::size_t chunkSize) {
    return chunkSize + 2 * CutReach;
}
std::size_t EncodedRoom(std::size_t chunkSize) {
    return StreamEncoder::MaxOutputSize(WindowSize(chunkSize));
}

TextEncryption::TextEncryption(int input, int output, const DesKey& key, std::size_t chunkSize,
                               std::size_t workerCount)
    : input_(input),
      output_(output),
      key_(key),
      // A piece read in order holds at least a block's bytes, so that its cut, three bytes
      // before its end, looks back within it.
      chunkSize_(std::max(chunkSize, BlockSize)),
      workerCount_(workerCount),
      file_(SpanToReadInParallel(input, chunkSize_)),
      phases_(BlockSize, DeepSlotCount(workerCount)) {
    for (std::size_t i = 0; i < DeepSlotCount(workerCount_); ++i)
        slots_.emplace_back(chunkSize_ + CutReach, 2 * EncodedRoom(chunkSize_));
}

void TextEncryption::Run() {
    OrderedPipeline pipeline(slots_.size(), workerCount_,
                             [this](std::size_t slot) { Encipher(slot); });
    if (file_)
        FromFile(pipeline, *file_);
    else
        InOrder(pipeline);
    pipeline.Drain([this](std::size_t slot) { Write(slot); });
    // The last block is filled up with zero bytes; the empty message makes one zero block.
    if (open_.size > 0 || emptyMessage_) {
        BlockEnd fill;
        fill.size = BlockSize - open_.size;
        Join(fill);
    }
    WriteAll(output_, "\n");
}

std::string_view TextEncryption::ReadOwnPiece(TextSlot& s, char* window) {
    const std::uint64_t start = s.offset - std::min<std::uint64_t>(s.offset, CutReach);
    const std::uint64_t end = std::min(file_->size, s.offset + s.ownChunk + CutReach);
    const auto size = static_cast<std::size_t>(end - start);
    try {
        ReadFullyAt(input_, {window, size}, file_->start + start, "the message");
    } catch (const RunError& error) {
        s.failure = error.what();
        return {};
    }
    const std::string_view bytes(window, size);
    const auto at = [&](std::uint64_t offset) {
        return CodePage::CutPointAtOrAfter(bytes, static_cast<std::size_t>(offset - start));
    };
    const std::size_t pieceStart = at(s.offset);
    const std::size_t pieceEnd = at(s.offset + s.ownChunk);
    s.pieceOffset = start + pieceStart;
    return bytes.substr(pieceStart, pieceEnd - pieceStart);
}

void TextEncryption::EncodePiece(TextSlot& s, std::string_view piece, char* encoded) {
    // The message's leading byte-order mark, which is no part of the text, lies in its first piece.
    StreamEncoder encoder(s.chunk == 0 ? CodePage::LeadingByteOrderMark::Drop
                                       : CodePage::LeadingByteOrderMark::Keep);
    const char* end = encoder.Finish(encoder.Feed(piece, encoded));
    const auto shift = [&](std::optional<std::uint64_t>& offset) {
        if (offset) *offset += s.pieceOffset;
    };
    s.faults = encoder.Faults();
    shift(s.faults.firstZeroByte);
    shift(s.faults.firstNonUtf8Byte);
    if (s.faults.firstControlCharacter) s.faults.firstControlCharacter->offset += s.pieceOffset;

    const auto size = static_cast<std::size_t>(end - encoded);
    const std::size_t phase = phases_.Pass(s.chunk, size);
    s.head.size = std::min(size, (BlockSize - phase) % BlockSize);
    std::memcpy(s.head.bytes.data(), encoded, s.head.size);
    const std::size_t whole = (size - s.head.size) / BlockSize * BlockSize;
    ExchangeFormat::EncipherBlocksToHex(key_, BytesOf(encoded + s.head.size, whole),
                                        std::span(s.hex.data(), 2 * whole));
    s.hexSize = 2 * whole;
    s.tail.size = size - s.head.size - whole;
    std::memcpy(s.tail.bytes.data(), encoded + s.head.size + whole, s.tail.size);
}

void TextEncryption::Encipher(std::size_t slot) {
    TextSlot& s = slots_[slot];
    s.failure.clear();
    if (s.ownChunk == 0) {
        EncodePiece(s, {s.piece.data(), s.size}, ThreadChunk(EncodedRoom(chunkSize_)));
        return;
    }
    // Each slot's pages are mapped in by the first thread that uses it, side by side with the
    // others, rather than all of them on the calling thread before any thread starts.
    if (!s.mappedIn) s.hex.MapIn(2 * WindowSize(chunkSize_));
    s.mappedIn = true;
    // A well-formed text is at most twice as long in the code page (a line feed becomes CR LF);
    // only bytes that are not UTF-8 need the rest of the room.
    char* const window =
        ThreadChunk(WindowSize(chunkSize_) + EncodedRoom(chunkSize_), 3 * WindowSize(chunkSize_));
    // Even a chunk that could not be read passes its turn, as an empty piece, or the chunks after
    // it would wait for ever.
    EncodePiece(s, ReadOwnPiece(s, window), window + WindowSize(chunkSize_));
}

void TextEncryption::Join(const BlockEnd& bytes) {
    std::memcpy(open_.bytes.data() + open_.size, bytes.bytes.data(), bytes.size);
    open_.size += bytes.size;
    if (open_.size < BlockSize) return;
    char hex[DigitsPerBlock];
    ExchangeFormat::EncipherBlocksToHex(key_, BytesOf(open_.bytes.data(), BlockSize), hex);
    WriteAll(output_, {hex, DigitsPerBlock});
    open_.size = 0;
}

void TextEncryption::Write(std::size_t slot) {
    const TextSlot& s = slots_[slot];
    if (!s.failure.empty()) throw RunError(s.failure);
    RefuseFaults(s.faults);
    if (s.head.size + s.hexSize + s.tail.size > 0) emptyMessage_ = false;
    Join(s.head);
    WriteAll(output_, {s.hex.data(), s.hexSize});
    Join(s.tail);
}

void TextEncryption::FromFile(OrderedPipeline& pipeline, const FileSpan& file) {
    pipeline.SubmitChunksOf(
        file.size, chunkSize_, [this](std::size_t done) { Write(done); },
        [this](std::size_t slot, std::uint64_t offset, std::size_t size) {
            slots_[slot].chunk = chunks_++;
            slots_[slot].offset = offset;
            slots_[slot].ownChunk = size;
        });
    SeekPast(input_, file);
}

void TextEncryption::InOrder(OrderedPipeline& pipeline) {
    reader_.emplace(input_, "the message");
    bool firstChunk = true;
    pipeline.SubmitUntilEnd(
        [this](std::size_t done) { Write(done); },
        [&](std::size_t slot) { return FillInOrder(slots_[slot], firstChunk); });
}

bool TextEncryption::FillInOrder(TextSlot& slot, bool& firstChunk) {
    char* const piece = slot.piece.data();
    std::memcpy(piece, carried_.data(), carriedSize_);
    const std::size_t got = reader_->Read({piece + carriedSize_, chunkSize_});
    const bool atEnd = got < chunkSize_;
    if (!atEnd && firstChunk) {
        // A stream of more than one chunk goes through every slot.
        for (const TextSlot& each : slots_) {
            each.piece.MapIn();
            each.hex.MapIn(2 * WindowSize(chunkSize_));
        }
    }
    firstChunk = false;
    const std::size_t size = carriedSize_ + got;
    // The cut three bytes before the end sees all it needs within the piece.
    const std::size_t cut =
        atEnd ? size : CodePage::CutPointAtOrAfter({piece, size}, size - CutReach);
    slot.chunk = chunks_++;
    slot.ownChunk = 0;
    slot.size = cut;
    slot.pieceOffset = offset_ - carriedSize_;
    offset_ += got;
    carriedSize_ = size - cut;
    std::memcpy(carried_.data(), piece + cut, carriedSize_);
    return atEnd;
}

}  // namespace

void EncryptTextStream(int input, int output, const DesKey& key, std::size_t chunkSize,
                       std::size_t workerCount) {
    TextEncryption(input, output, key, chunkSize, workerCount).Run();
}

}  // namespace Cli
