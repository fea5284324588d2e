/*
 * Measures what a regular file still holds from the descriptor's offset on, and later moves that
 * offset past the measured span.
 */
#include "InputReading.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Cli {

std::optional<FileSpan> SpanToReadInParallel(int input, std::size_t chunkSize) {
    struct stat status {};
    if (fstat(input, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const off_t start = lseek(input, 0, SEEK_CUR);
    // An offset beyond the end gives a negative difference, which is refused here too.
    if (start < 0 || status.st_size - start <= static_cast<off_t>(chunkSize)) return std::nullopt;
    return FileSpan{static_cast<std::uint64_t>(start),
                    static_cast<std::uint64_t>(status.st_size - start)};
}

void SeekPast(int input, const FileSpan& file) {
    lseek(input, static_cast<off_t>(file.start + file.size), SEEK_SET);
}

}  // namespace Cli
