/*
 * Keeps one buffer per thread; a larger request replaces it, invalidating earlier pointers.
 */
#include "StreamMemory.h"

namespace Cli {

char* ThreadChunk(std::size_t size, std::size_t used) {
    thread_local AlignedBytes room(0);
    if (room.size() < size) {
        room = AlignedBytes(size);
        room.MapIn(used);
    }
    return room.data();
}

}  // namespace Cli
