#pragma once
// Memory for the streams: the slots of their ring, each page-aligned, and each thread's own room
// for a chunk.

#include "ExchangeFormat.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>

namespace Cli {

using ExchangeFormat::BlockSize;
using ExchangeFormat::DesKey;
using ExchangeFormat::DigitsPerBlock;
using ExchangeFormat::Encoding;

// Storage for a slot's bytes, aligned for the engine's vector loads and never filled on
// creation: whole pages of their own for a large slot, the heap for a small one, where a mapping
// of its own would cost more than the work on it.
class AlignedBytes {
public:
    explicit AlignedBytes(std::size_t size) : bytes_(Allocate(size), Free{size}) {}
    char* data() const { return bytes_.get(); }
    std::size_t size() const { return bytes_.get_deleter().size; }

    // Maps all the pages of a large slot in with one call, where touching them would fault them in
    // one at a time, which costs much more on a virtual machine. A kernel that cannot (before
    // Linux 5.14) leaves them to fault in as before.
    // A slot that seldom fills maps in the part that is used: prefix bytes.
    void MapIn() const { MapIn(size()); }
    void MapIn(std::size_t prefix) const {
        if (Mapped(size()))
            madvise(bytes_.get(), std::min(prefix, size()) / PageSize * PageSize,
                    MADV_POPULATE_WRITE);
    }

private:
    static constexpr std::size_t Alignment = 64;
    static constexpr std::size_t PageSize = 4096;
    static constexpr bool Mapped(std::size_t size) { return size >= (std::size_t{1} << 16); }

    static char* Allocate(std::size_t size) {
        if (!Mapped(size)) {
            return static_cast<char*>(
                ::operator new (size == 0 ? 1 : size, std::align_val_t{Alignment}));
        }
        void* pages =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) throw std::bad_alloc();
        return static_cast<char*>(pages);
    }
    struct Free {
        std::size_t size;
        void operator()(char* bytes) const {
            if (Mapped(size))
                munmap(bytes, size);
            else
                ::operator delete (bytes, std::align_val_t{Alignment});
        }
    };
    std::unique_ptr<char, Free> bytes_;
};

// Room for a chunk that a thread reads and transforms at once, its own and mapped in once:
// reading into it and working on it then stay in this processor's cache, where a slot's storage,
// which the ring passes round, would not.
// The threads of the streams are kept for later streams, and so are their rooms. A room that is
// seldom filled maps in the part that is used: used bytes (all of it by default).
char* ThreadChunk(std::size_t size, std::size_t used = SIZE_MAX);

// The slots of a ring that workerCount threads and the calling thread work through.
constexpr std::size_t SlotCount(std::size_t workerCount) {
    return workerCount + 2;
}

// A ring of two slots per thread, for the streams whose chunks finish at uneven times: deciphering,
// whose work per chunk is mostly reading the chunk from the page cache, which waits on the memory
// that every processor shares, and enciphering text, where the calling thread takes no result
// while it converts a chunk itself. With one slot per thread a chunk that is late stops every
// thread until it is taken; with two the others go on with the chunks after it.
constexpr std::size_t DeepSlotCount(std::size_t workerCount) {
    return 2 * (workerCount + 1);
}

inline std::span<const std::uint8_t> BytesOf(const char* bytes, std::size_t size) {
    return {reinterpret_cast<const std::uint8_t*>(bytes), size};
}

}  // namespace Cli
