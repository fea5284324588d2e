#include "OrderedPipeline.h"

#include <utility>

namespace Cli {

OrderedPipeline::OrderedPipeline(std::size_t slotCount, std::size_t workerCount,
                                 SlotFunction transform)
    : slotCount_(slotCount < 1 ? 1 : slotCount),
      workerCount_(workerCount),
      transform_(std::move(transform)),
      done_(slotCount_, false) {}

OrderedPipeline::~OrderedPipeline() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

std::size_t OrderedPipeline::NextSlot(const SlotFunction& take) {
    if (submitted_ - taken_ == slotCount_) TakeOldest(take);
    return static_cast<std::size_t>(submitted_ % slotCount_);
}

void OrderedPipeline::Submit() {
    {
        const std::lock_guard lock(mutex_);
        ++submitted_;
    }
    if (workers_.empty() && workerCount_ > 0 && submitted_ - taken_ >= 2) StartWorkers();
    queued_.notify_one();
}

void OrderedPipeline::Drain(const SlotFunction& take) {
    while (taken_ < submitted_) TakeOldest(take);
}

std::size_t OrderedPipeline::StartedWorkers() const {
    return workers_.size();
}

void OrderedPipeline::StartWorkers() {
    workers_.reserve(workerCount_);
    for (std::size_t i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { WorkerLoop(); });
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
        done_[slot] = false;
        ++taken_;
    }
    take(slot);
}

}  // namespace Cli
