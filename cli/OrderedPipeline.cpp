#include "OrderedPipeline.h"

#include <pthread.h>

#include <thread>
#include <utility>

namespace Cli {
namespace {

// Threads kept from the pipelines that have ended, for the pipelines after them: a process that
// runs many streams (a test suite, a fuzzer) would otherwise start and end threads for each, and
// some runtimes keep a record of every thread a process ever started, AddressSanitizer's among
// them. A kept thread also keeps its room for a chunk (ThreadChunk).
class SpareThreads {
public:
    // Never destroyed: a kept thread may still be waiting on it as the process ends.
    static SpareThreads& Instance() {
        static SpareThreads* threads = [] {
            // A child of fork() has none of its parent's threads, and so none to spare.
            pthread_atfork(nullptr, nullptr, [] { threads = new SpareThreads; });
            return new SpareThreads;
        }();
        return *threads;
    }

    // Runs work on a spare thread, or on a new one when none is waiting; then, once the thread is
    // spare again, back, which may count on the thread to be there for the next work.
    void Run(std::function<void()> work, std::function<void()> back) {
        const std::lock_guard lock(mutex_);
        if (waiting_ > work_.size()) {
            work_.push_back({std::move(work), std::move(back)});
            arrived_.notify_one();
        } else {
            std::thread([this, first = Work{std::move(work), std::move(back)}]() mutable {
                Serve(std::move(first));
            }).detach();
        }
    }

private:
    struct Work {
        std::function<void()> run;
        std::function<void()> back;
    };

    void Serve(Work work) {
        for (;;) {
            work.run();
            std::unique_lock lock(mutex_);
            ++waiting_;
            work.back();
            arrived_.wait(lock, [this] { return !work_.empty(); });
            --waiting_;
            work = std::move(work_.back());
            work_.pop_back();
        }
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Work> work_;   // not yet taken by a thread
    std::size_t waiting_ = 0;  // threads waiting for work
};

}  // namespace

OrderedPipeline::OrderedPipeline(std::size_t slotCount, std::size_t workerCount,
                                 SlotFunction transform)
    : slotCount_(slotCount < 1 ? 1 : slotCount),
      workerCount_(workerCount),
      transform_(std::move(transform)),
      done_(slotCount_, false) {}

OrderedPipeline::~OrderedPipeline() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    queued_.notify_all();
    stopped_.wait(lock, [this] { return running_ == 0; });
}

std::size_t OrderedPipeline::NextSlot(const SlotFunction& take) {
    // With 4 slots, 6 submitted and 2 taken, the ring is full: chunk 2 is taken first, then chunk
    // 6 reuses its slot, 6 % 4 = 2.
    if (submitted_ - taken_ == slotCount_) TakeOldest(take);
    return static_cast<std::size_t>(submitted_ % slotCount_);
}

void OrderedPipeline::Submit() {
    {
        const std::lock_guard lock(mutex_);
        ++submitted_;
    }
    if (startedWorkers_ == 0 && workerCount_ > 0 && submitted_ - taken_ >= 2) StartWorkers();
    queued_.notify_one();
}

void OrderedPipeline::Drain(const SlotFunction& take) {
    while (taken_ < submitted_) TakeOldest(take);
}

std::size_t OrderedPipeline::StartedWorkers() const {
    return startedWorkers_;
}

void OrderedPipeline::StartWorkers() {
    for (std::size_t i = 0; i < workerCount_; ++i) {
        {
            const std::lock_guard lock(mutex_);
            ++running_;
        }
        try {
            SpareThreads::Instance().Run([this] { WorkerLoop(); }, [this] { WorkerBack(); });
        } catch (...) {
            // No thread could be started: the destructor is not to wait for it.
            WorkerBack();
            throw;
        }
        ++startedWorkers_;
    }
}

void OrderedPipeline::WorkerBack() {
    const std::lock_guard lock(mutex_);
    if (--running_ == 0) stopped_.notify_one();
}

void OrderedPipeline::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || dispatched_ < submitted_; });
        if (stopping_) return;
        const auto slot = static_cast<std::size_t>(dispatched_++ % slotCount_);
        lock.unlock();
        transform_(slot);
        lock.lock();
        done_[slot] = true;
        // Only the calling thread waits, and only for the oldest chunk.
        if (slot == taken_ % slotCount_) transformed_.notify_one();
    }
}

void OrderedPipeline::TakeOldest(const SlotFunction& take) {
    const auto slot = static_cast<std::size_t>(taken_ % slotCount_);
    {
        std::unique_lock lock(mutex_);
        // Rather than wait, the caller transforms chunks that no worker has taken yet: with no
        // worker it transforms every chunk itself, in order, and with workers it keeps its own
        // processor busy while they catch up.
        while (!done_[slot] && dispatched_ < submitted_) {
            const auto queued = static_cast<std::size_t>(dispatched_++ % slotCount_);
            lock.unlock();
            transform_(queued);
            lock.lock();
            done_[queued] = true;
        }
        transformed_.wait(lock, [&] { return done_[slot]; });
        // Cleared and counted before take runs, so the slot is free again even when take throws.
        done_[slot] = false;
        ++taken_;
    }
    take(slot);
}

}  // namespace Cli
