// The phase each chunk is told is the running sum of the counts of the chunks before it, however
// the threads that pass them are interleaved: a chunk that looks back while the chunks before it
// have only counted, or not even that, still adds up the right ones.

#include "ChunkPhases.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(ChunkPhases, EachChunkIsToldTheSumOfTheCountsBeforeIt) {
    constexpr std::size_t unitsPerBlock = 16;
    constexpr std::size_t threadCount = 6;
    constexpr std::uint64_t chunkCount = 5000;
    TestSupport::Generator generator = TestSupport::SeededGenerator("ChunkPhases");
    std::vector<std::uint64_t> counts(chunkCount);
    std::vector<unsigned> pauses(chunkCount);
    for (std::uint64_t i = 0; i < chunkCount; ++i) {
        // Whole blocks now and then, as most chunks of cipher text are.
        counts[i] = generator() % 3 == 0 ? unitsPerBlock * (generator() % 4) : generator() % 1000;
        pauses[i] = static_cast<unsigned>(generator() % 5000);
    }
    std::vector<std::size_t> told(chunkCount);

    // Each thread takes the next chunk, so chunks start in order, and a chunk starts only once
    // those a ring's length before it are all done, as in a stream, which takes them in order;
    // uneven pauses shuffle when chunks count, and a chunk may well be done before the chunks just
    // before it.
    constexpr std::size_t slotCount = threadCount + 2;
    Cli::ChunkPhases phases(unitsPerBlock, slotCount);
    std::mutex mutex;
    std::condition_variable taken;
    std::vector<bool> done(chunkCount);
    std::uint64_t doneBefore = 0;  // every chunk before it is done
    std::atomic<std::uint64_t> next{0};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threadCount; ++t) {
        threads.emplace_back([&] {
            for (std::uint64_t chunk; (chunk = next.fetch_add(1)) < chunkCount;) {
                {
                    std::unique_lock lock(mutex);
                    taken.wait(lock, [&] { return chunk < doneBefore + slotCount; });
                }
                // A pause of the processor's own, where giving it up would cost a time slice on
                // a busy machine.
                for (std::atomic<unsigned> spin{0}; spin.fetch_add(1) < pauses[chunk];) {
                }
                told[chunk] = phases.Pass(chunk, counts[chunk]);
                {
                    const std::lock_guard lock(mutex);
                    done[chunk] = true;
                    while (doneBefore < chunkCount && done[doneBefore]) ++doneBefore;
                }
                taken.notify_all();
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
