#pragma once
// Where each chunk of a stream read in parallel stands among the DES blocks: how many units
// (cipher-text digits, or code-page bytes of a message) the chunks before it hold, modulo a
// block's. A chunk learns it once the one before has added its own count. Chunks start in order
// and at most slotCount are in flight, so none waits on a chunk that has not started, and a chunk
// waits on the one before it alone: it sleeps on that chunk's own mark, where a shared lock and
// a broadcast would wake every waiting thread for every chunk.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Cli {

class ChunkPhases {
public:
    // unitsPerBlock: 16 for digits, 8 for bytes; slotCount: the chunks in flight at most.
    ChunkPhases(std::size_t unitsPerBlock, std::size_t slotCount)
        : unitsPerBlock_(unitsPerBlock), marks_(slotCount) {}

    // Waits for the count of the chunks before chunk, adds count (chunk's own) and returns the
    // phase chunk begins at.
    std::size_t Pass(std::uint64_t chunk, std::uint64_t count) {
        std::size_t phase = 0;
        if (chunk > 0) {
            const std::atomic<std::uint64_t>& before = marks_[(chunk - 1) % marks_.size()];
            std::uint64_t mark = before.load(std::memory_order_acquire);
            while (mark >> PhaseBits != chunk) {
                before.wait(mark, std::memory_order_acquire);
                mark = before.load(std::memory_order_acquire);
            }
            phase = static_cast<std::size_t>(mark & PhaseMask);
        }
        std::atomic<std::uint64_t>& own = marks_[chunk % marks_.size()];
        own.store((chunk + 1) << PhaseBits | (phase + count) % unitsPerBlock_,
                  std::memory_order_release);
        own.notify_all();
        return phase;
    }

private:
    // A mark holds the number of the chunk after the one that set it, and that chunk's phase.
    static constexpr int PhaseBits = 8;
    static constexpr std::uint64_t PhaseMask = (1U << PhaseBits) - 1;

    std::size_t unitsPerBlock_;
    std::vector<std::atomic<std::uint64_t>> marks_;
};

}  // namespace Cli
