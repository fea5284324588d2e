#pragma once
// Where each chunk of a stream read in parallel stands among the DES blocks: how many units
// (cipher-text digits, or code-page bytes of a message) the chunks before it hold, modulo a
// block's. Each chunk leaves a mark once it knows its own count. Most chunks of cipher text hold
// whole blocks' digits and nothing else, and so leave the phase as they found it: such a chunk
// marks itself as passing the phase through at once, and a chunk that looks for its phase reads
// back over such marks to the last that names one. So a chunk waits for no chain of chunks before
// it to learn their phases, only for the marks of those not yet read; and it sleeps on that one
// mark, where a shared lock and a broadcast would wake every waiting thread for every chunk.
//
// Chunks start in order and at most slotCount are in flight; a chunk that is taken has named its
// phase. The marks are a ring of twice that many, so a look back always ends on a mark that is
// still there.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Cli {

class ChunkPhases {
public:
    // unitsPerBlock: 16 for digits, 8 for bytes; slotCount: the chunks in flight at most.
    ChunkPhases(std::size_t unitsPerBlock, std::size_t slotCount)
        : unitsPerBlock_(unitsPerBlock), marks_(2 * slotCount) {}

    // Waits for the phase chunk begins at, marks the phase after it, count units on, and returns
    // the phase it begins at.
    std::size_t Pass(std::uint64_t chunk, std::uint64_t count) {
        const std::size_t phase = PhaseBefore(chunk);
        Mark(chunk, static_cast<std::size_t>((phase + count) % unitsPerBlock_));
        return phase;
    }

    // For a chunk of whole blocks: marks at once that the phase after it is the one before it.
    void PassThrough(std::uint64_t chunk) { Mark(chunk, Through); }

    // For a chunk that passed through: waits for the phase it begins at, marks it as the phase
    // after it too, so that later looks stop here, and returns it.
    std::size_t Settle(std::uint64_t chunk) {
        const std::size_t phase = PhaseBefore(chunk);
        Mark(chunk, phase);
        return phase;
    }

private:
    // A mark holds the number of the chunk after the one that set it, and the phase after that
    // chunk or Through.
    static constexpr int StateBits = 8;
    static constexpr std::size_t Through = 0xFF;

    void Mark(std::uint64_t chunk, std::size_t state) {
        std::atomic<std::uint64_t>& mark = marks_[chunk % marks_.size()];
        mark.store((chunk + 1) << StateBits | state, std::memory_order_release);
        mark.notify_all();
    }

    std::size_t PhaseBefore(std::uint64_t chunk) const {
        while (chunk > 0) {
            --chunk;
            const std::atomic<std::uint64_t>& mark = marks_[chunk % marks_.size()];
            std::uint64_t value = mark.load(std::memory_order_acquire);
            while (value >> StateBits != chunk + 1) {
                mark.wait(value, std::memory_order_acquire);
                value = mark.load(std::memory_order_acquire);
            }
            const auto state = static_cast<std::size_t>(value & ((1U << StateBits) - 1));
            if (state != Through) return state;
        }
        return 0;
    }

    std::size_t unitsPerBlock_;
    std::vector<std::atomic<std::uint64_t>> marks_;
};

}  // namespace Cli
