/*
 * Reuses one buffer per thread; a larger request frees it, invalidating earlier pointers.
 */
#include "StreamMemory.h"

namespace Cli {

char* ThreadChunk(std::size_t size) {
    thread_local std::optional<AlignedBytes> chunk;
    if (!chunk || chunk->size() < size) {
        chunk.emplace(size);
        chunk->MapIn();
    }
    return chunk->data();
}

}  // namespace Cli
