#pragma once
// An ordered parallel pipeline for chunked streams. The calling thread makes chunks in a ring of
// slots and takes the results back in the order it made them; worker threads transform the
// chunks in between, and so does the calling thread while it waits for a result. The slots' data
// belongs to the caller, so memory stays what the caller gave them. Workers start only once a
// second chunk exists: a stream of one chunk is transformed on the calling thread and needs no
// worker. A worker is a thread that an earlier pipeline of the process left waiting, or a new
// one; when the pipeline ends its workers wait for the next.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Cli {

class OrderedPipeline {
public:
    // Works on the data of one slot, numbered from 0 to slotCount - 1.
    using SlotFunction = std::function<void(std::size_t slot)>;

    // At most slotCount (at least 1) chunks are in flight at once. transform runs on one of
    // workerCount threads, or on the calling thread while it waits for the oldest chunk (every
    // chunk when workerCount is 0); it must touch nothing but its slot's data, and must not throw.
    // Chunks start in the order they were submitted, so a transform may wait for one of an
    // earlier chunk, which has always started. The slots' data must outlive the pipeline.
    OrderedPipeline(std::size_t slotCount, std::size_t workerCount, SlotFunction transform);

    // Stops the workers once their current chunk is done; results not yet taken are dropped.
    ~OrderedPipeline();

    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    // The slot for the next chunk. When every slot holds a chunk in flight, first waits for the
    // oldest to be transformed, transforming queued chunks meanwhile, and hands its slot to take.
    // An exception from take leaves that chunk taken and passes on.
    std::size_t NextSlot(const SlotFunction& take);

    // Queues the chunk just made in the slot NextSlot gave.
    void Submit();

    // Waits for every chunk in flight and hands each slot to take, oldest first.
    void Drain(const SlotFunction& take);

    // Submits a chunk for each chunkSize bytes of size bytes, the last maybe shorter, each made
    // by fill(slot, offset, chunk's size) in the slot NextSlot(take) gives.
    template <typename Fill>
    void SubmitChunksOf(std::uint64_t size, std::size_t chunkSize, const SlotFunction& take,
                        Fill fill) {
        for (std::uint64_t offset = 0; offset < size; offset += chunkSize) {
            fill(NextSlot(take), offset,
                 static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, size - offset)));
            Submit();
        }
    }

    // Submits chunks made by fill(slot) in the slots NextSlot(take) gives until fill says the
    // input has ended, by returning true.
    template <typename Fill>
    void SubmitUntilEnd(const SlotFunction& take, Fill fill) {
        for (bool atEnd = false; !atEnd;) {
            atEnd = fill(NextSlot(take));
            Submit();
        }
    }

    // How many worker threads have been started: 0 until a second chunk is submitted.
    std::size_t StartedWorkers() const;

private:
    void StartWorkers();
    void WorkerLoop();
    // The last a worker does with the pipeline, once its thread is spare again: the destructor
    // may free the pipeline as soon as this lets go of the lock.
    void WorkerBack();
    void TakeOldest(const SlotFunction& take);

    const std::size_t slotCount_;
    const std::size_t workerCount_;
    const SlotFunction transform_;

    // Chunks are numbered in the order they were submitted; chunk n lives in slot n % slotCount_.
    mutable std::mutex mutex_;
    std::condition_variable queued_;       // a chunk waits for a worker, or the pipeline stops
    std::condition_variable transformed_;  // a worker finished a chunk
    std::uint64_t submitted_ = 0;          // chunks submitted
    std::uint64_t dispatched_ = 0;         // chunks handed to a transform
    std::uint64_t taken_ = 0;              // chunks handed to take
    std::vector<bool> done_;               // per slot: its chunk is transformed, not yet taken
    bool stopping_ = false;
    std::size_t running_ = 0;          // workers not yet back among the spare threads
    std::condition_variable stopped_;  // the last worker is back
    std::size_t startedWorkers_ = 0;   // read and written by the calling thread alone
};

}  // namespace Cli
