/*
 * Loops over read, pread and write, because one call may move fewer bytes than asked or be
 * interrupted by a signal. SequentialReader builds on ReadFully: its constructor works out how
 * many bytes a regular file still has to give, and Read counts them down. Failed calls end as
 * RunError carrying the system's error text.
 */
#include "FileDescriptorIo.h"

#include "Failures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <string>

namespace Cli {
namespace {

[[noreturn]] void ThrowShorter(std::string_view what) {
    throw RunError("cannot read " + std::string(what) + ": the file got shorter while it was read");
}

}  // namespace

std::size_t ReadFully(int descriptor, std::span<char> buffer, std::string_view what) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = read(descriptor, buffer.data() + filled, buffer.size() - filled);
        if (got == 0) break;
        if (got < 0) {
            // The interrupted call moved no bytes, so filled still marks where to resume.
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
        // pread keeps no position, so each round computes it: after 100 of 300 bytes at offset
        // 4096, the next asks for 200 at 4196.
        const ssize_t got = pread(descriptor, buffer.data() + filled, buffer.size() - filled,
                                  static_cast<off_t>(offset + filled));
        if (got == 0) ThrowShorter(what);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw RunError("cannot read " + std::string(what) + ": " + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
}

SequentialReader::SequentialReader(int descriptor, std::string_view what)
    : descriptor_(descriptor), what_(what) {
    struct stat status {};
    // A file of the kernel's (under /proc or /sys) shows size 0 whatever it holds.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) return;
    const off_t start = lseek(descriptor, 0, SEEK_CUR);
    if (start < 0) return;
    // An offset beyond the end counts as nothing left: size 100 at offset 120 gives 0, not a
    // wrapped huge number.
    remaining_ = static_cast<std::uint64_t>(std::max<off_t>(status.st_size - start, 0));
}

std::size_t SequentialReader::Read(std::span<char> buffer) {
    if (!remaining_) return ReadFully(descriptor_, buffer, what_);
    // With 10 bytes remaining and a buffer of 64, this asks for 10, and that short count tells the
    // caller the end is reached.
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), *remaining_));
    const std::size_t got = ReadFully(descriptor_, buffer.first(wanted), what_);
    if (got < wanted) ThrowShorter(what_);
    *remaining_ -= got;
    return got;
}

void WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw RunError(std::string("cannot write the output: ") + std::strerror(errno));
        }
        // After a partial write only the unwritten tail is offered again.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace Cli
