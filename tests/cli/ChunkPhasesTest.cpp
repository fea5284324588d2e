// The phase each chunk is told is the running sum of the counts of the chunks before it, however
// the threads that pass them are interleaved: a chunk that looks back while the chunks before it
// have only counted, or not even that, still adds up the right ones.

#include "ChunkPhases.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(ChunkPhases, EachChunkIsToldTheSumOfTheCountsBeforeIt) {
    constexpr std::size_t unitsPerBlock = 16;
    constexpr std::size_t threadCount = 6;
    constexpr std::uint64_t chunkCount = 20000;
    TestSupport::Generator generator = TestSupport::SeededGenerator("ChunkPhases");
    std::vector<std::uint64_t> counts(chunkCount);
    std::vector<unsigned> pauses(chunkCount);
    for (std::uint64_t i = 0; i < chunkCount; ++i) {
        // Whole blocks now and then, as most chunks of cipher text are.
        counts[i] = generator() % 3 == 0 ? unitsPerBlock * (generator() % 4) : generator() % 1000;
        pauses[i] = static_cast<unsigned>(generator() % 200);
    }
    std::vector<std::size_t> told(chunkCount);

    // Each thread takes the next chunk, so chunks start in order, and a chunk starts once the one
    // a ring's length before it is done, as in a stream; uneven pauses shuffle when they count, and
    // a chunk may well be done before the chunks just before it.
    constexpr std::size_t slotCount = threadCount + 2;
    Cli::ChunkPhases phases(unitsPerBlock, slotCount);
    std::vector<std::atomic<bool>> done(chunkCount);
    std::atomic<std::uint64_t> next{0};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t) {
        threads.emplace_back([&] {
            for (std::uint64_t chunk; (chunk = next.fetch_add(1)) < chunkCount;) {
                while (chunk >= slotCount && !done[chunk - slotCount].load())
                    std::this_thread::yield();
                for (unsigned spin = 0; spin < pauses[chunk]; ++spin) std::this_thread::yield();
                told[chunk] = phases.Pass(chunk, counts[chunk]);
                done[chunk].store(true);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < chunkCount; ++i) {
        ASSERT_EQ(told[i], sum % unitsPerBlock) << "chunk " << i;
        sum += counts[i];
    }
}

}  // namespace
