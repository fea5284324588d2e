#pragma once
// A file in memory for a fuzz target's whole run, refilled for each input: the tool reads regular
// files and names them by path, and creating one per input would cost more than the run itself.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

class MemoryFile {
public:
    // A file only its owner may read, as a key file should be.
    MemoryFile() : descriptor_(memfd_create("fuzz", MFD_CLOEXEC)) {
        if (descriptor_ < 0 || fchmod(descriptor_, 0600) != 0) std::abort();
    }
    // Replaces the content and returns the descriptor, its offset at the start.
    int Fill(std::string_view content) const {
        if (ftruncate(descriptor_, 0) != 0 || lseek(descriptor_, 0, SEEK_SET) != 0) std::abort();
        if (!content.empty() && pwrite(descriptor_, content.data(), content.size(), 0) !=
                                    static_cast<ssize_t>(content.size()))
            std::abort();
        return descriptor_;
    }
    std::string Content() const {
        std::string content;
        char buffer[4096];
        for (ssize_t n; (n = pread(descriptor_, buffer, sizeof buffer,
                                   static_cast<off_t>(content.size()))) > 0;)
            content.append(buffer, static_cast<std::size_t>(n));
        return content;
    }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(descriptor_); }

private:
    int descriptor_;
};
