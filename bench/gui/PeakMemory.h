#pragma once
// The window benchmarks' memory figures, from /proc/self.

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

// A figure in MiB from /proc/self/status: VmHWM is the peak resident memory, VmRSS the current.
inline long StatusMebibytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10) / 1024;
    }
    return -1;
}

inline long PeakRssMebibytes() {
    return StatusMebibytes("VmHWM");
}

// Gives the allocator's free memory back to the system and makes the current resident memory the
// peak, so that a later peak is what came after this point.
inline void ResetPeakRss() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}
