#include "FileDescriptorIo.h"

#include "Failures.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace Cli {

std::size_t ReadFully(int descriptor, std::span<char> buffer, std::string_view what) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = read(descriptor, buffer.data() + filled, buffer.size() - filled);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw RunError("cannot read " + std::string(what) + ": " + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

void ReadFullyAt(int descriptor, std::span<char> buffer, std::uint64_t offset,
                 std::string_view what) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = pread(descriptor, buffer.data() + filled, buffer.size() - filled,
                                  static_cast<off_t>(offset + filled));
        if (got == 0) {
            throw RunError("cannot read " + std::string(what) +
                           ": the file got shorter while it was read");
        }
        if (got < 0) {
            if (errno == EINTR) continue;
            throw RunError("cannot read " + std::string(what) + ": " + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
}

void WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw RunError(std::string("cannot write the output: ") + std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace Cli
