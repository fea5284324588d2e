#include "StreamMemory.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Cli {
namespace {

// The rooms of threads that have ended, kept for the threads of the next stream. Unmapping a
// room as its thread ends would take the process's lock on its memory map and flush the address
// translations of every processor it ran on, in turn for each of a stream's threads, which all
// end at once: on eight processors that held the end of a run up by more than a millisecond.
class SpareRooms {
public:
    // Never destroyed: the process's end unmaps the rooms with the rest of its memory, where
    // unmapping each on its own would cost as much again.
    static SpareRooms& Instance() {
        static auto* const rooms = new SpareRooms;
        return *rooms;
    }

    // A spare room of at least size bytes, if there is one; smaller ones are unmapped on the way,
    // so that the spare rooms are never more than the threads that ran at once.
    std::optional<AlignedBytes> Take(std::size_t size) {
        const std::lock_guard lock(mutex_);
        while (!rooms_.empty()) {
            std::optional<AlignedBytes> room(std::move(rooms_.back()));
            rooms_.pop_back();
            if (room->size() >= size) return room;
        }
        return std::nullopt;
    }

    void Keep(AlignedBytes room) {
        const std::lock_guard lock(mutex_);
        rooms_.push_back(std::move(room));
    }

private:
    std::mutex mutex_;
    std::vector<AlignedBytes> rooms_;
};

// A thread's room, handed back to the spare rooms when the thread ends.
struct ThreadRoom {
    ThreadRoom() = default;
    ThreadRoom(const ThreadRoom&) = delete;
    ThreadRoom& operator=(const ThreadRoom&) = delete;
    ~ThreadRoom() {
        if (room) SpareRooms::Instance().Keep(std::move(*room));
    }

    std::optional<AlignedBytes> room;
};

}  // namespace

char* ThreadChunk(std::size_t size, std::size_t used) {
    thread_local ThreadRoom own;
    if (!own.room || own.room->size() < size) {
        own.room = SpareRooms::Instance().Take(size);
        if (!own.room) {
            own.room.emplace(size);
            own.room->MapIn(used);
        }
    }
    return own.room->data();
}

}  // namespace Cli
