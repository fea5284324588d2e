#include "InputReading.h"

#include "Failures.h"
#include "FileDescriptorIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace Cli {

std::optional<FileSpan> SpanToReadInParallel(int input, std::size_t chunkSize) {
    struct stat status {};
    if (fstat(input, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const off_t start = lseek(input, 0, SEEK_CUR);
    if (start < 0 || status.st_size - start <= static_cast<off_t>(chunkSize)) return std::nullopt;
    return FileSpan{static_cast<std::uint64_t>(start),
                    static_cast<std::uint64_t>(status.st_size - start)};
}

void SeekPast(int input, const FileSpan& file) {
    lseek(input, static_cast<off_t>(file.start + file.size), SEEK_SET);
}

SequentialInput::SequentialInput(int input, std::string_view what) : input_(input), what_(what) {
    struct stat status {};
    const off_t start = lseek(input, 0, SEEK_CUR);
    if (fstat(input, &status) == 0 && S_ISREG(status.st_mode) && start >= 0)
        remaining_ = static_cast<std::uint64_t>(std::max<off_t>(0, status.st_size - start));
}

std::size_t SequentialInput::Read(std::span<char> buffer) {
    if (!remaining_) return ReadFully(input_, buffer, what_);
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), *remaining_));
    const std::size_t got = ReadFully(input_, buffer.first(wanted), what_);
    if (got < wanted) {
        throw RunError("cannot read " + std::string(what_) +
                       ": the file got shorter while it was read");
    }
    *remaining_ -= got;
    return got;
}

}  // namespace Cli
