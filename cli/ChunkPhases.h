#pragma once
// Where each chunk of a stream read in parallel stands among the DES blocks: how many units
// (cipher-text digits, or code-page bytes of a message) the chunks before it hold, modulo a
// block's. Each chunk leaves two marks in turn: its own count as soon as it knows it, then the
// phase after it once it has found its own. A chunk finds its phase by reading back over the
// marks of the chunks before it, adding up their counts, to the first that names a phase. So it
// waits only for those chunks before it that have not counted yet, each on its own mark, and never
// for a chain of chunks to pass the phase on one after another: on a busy machine each hand-over
// of such a chain costs a thread's wake-up, and the chain, not the work, would set the pace.
//
// Chunks start in order and are taken in order, each starting once the chunk slotCount before it
// is taken, and so every chunk before that one too, all of which have named their phases; a chunk
// may be done before the ones just before it. The marks are a ring of twice slotCount, so a look
// back always ends on a mark that is still there.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Cli {

class ChunkPhases {
public:
    // unitsPerBlock: 16 for digits, 8 for bytes (at most 64); slotCount: the chunks in flight at
    // most.
    ChunkPhases(std::size_t unitsPerBlock, std::size_t slotCount)
        : unitsPerBlock_(unitsPerBlock), marks_(2 * slotCount) {}

    // Marks that chunk holds count units, waits for the phase it begins at, marks the phase after
    // it, and returns the phase it begins at.
    std::size_t Pass(std::uint64_t chunk, std::uint64_t count) {
        const auto own = static_cast<std::size_t>(count % unitsPerBlock_);
        Mark(chunk, CountFlag | own);
        const std::size_t phase = PhaseBefore(chunk);
        Mark(chunk, (phase + own) % unitsPerBlock_);
        return phase;
    }

private:
    // A mark holds the number of the chunk after the one that set it, and that chunk's state: the
    // phase after it, or CountFlag with its own count.
    static constexpr int StateBits = 8;
    static constexpr std::size_t CountFlag = 0x80;

    void Mark(std::uint64_t chunk, std::size_t state) {
        std::atomic<std::uint64_t>& mark = marks_[chunk % marks_.size()];
        mark.store((chunk + 1) << StateBits | state, std::memory_order_release);
        mark.notify_all();
    }

    std::size_t PhaseBefore(std::uint64_t chunk) const {
        std::size_t counted = 0;
        while (chunk > 0) {
            --chunk;
            const std::atomic<std::uint64_t>& mark = marks_[chunk % marks_.size()];
            std::uint64_t value = mark.load(std::memory_order_acquire);
            while (value >> StateBits != chunk + 1) {
                mark.wait(value, std::memory_order_acquire);
                value = mark.load(std::memory_order_acquire);
            }
            const auto state = static_cast<std::size_t>(value & ((1U << StateBits) - 1));
            if ((state & CountFlag) == 0) return (state + counted) % unitsPerBlock_;
            counted += state & ~CountFlag;
        }
        return counted % unitsPerBlock_;
    }

    std::size_t unitsPerBlock_;
    std::vector<std::atomic<std::uint64_t>> marks_;
};

}  // namespace Cli
