#include "HexStreams.h"

#include "StreamMemory.h"

#include <sched.h>

namespace Cli {

std::size_t DefaultWorkerCount() {
    cpu_set_t processors;
    if (sched_getaffinity(0, sizeof processors, &processors) != 0) return 0;
    // The calling thread is busy too, reading, checking and writing: a worker per processor
    // would leave the threads taking turns on the processors.
    const auto count = static_cast<std::size_t>(CPU_COUNT(&processors));
    return count < 2 ? 0 : count - 1;
}

}  // namespace Cli
