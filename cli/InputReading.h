#pragma once
// How the streams read a regular file of more than one chunk: side by side on every thread, each
// its own chunks, only as long as the file was when the stream began. Anything else is read in
// order, by a SequentialReader (FileDescriptorIo.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Cli {

// The bytes a regular file holds from the descriptor's offset on, when they are more than one
// chunk: the threads that encipher or decipher the chunks then read them themselves, side by side.
// The file is read as long as it was when the stream began.
struct FileSpan {
    std::uint64_t start;  // the descriptor's offset
    std::uint64_t size;
};

// The span to read side by side, or nothing for a pipe, a terminal or a file of one chunk.
std::optional<FileSpan> SpanToReadInParallel(int input, std::size_t chunkSize);

// Leaves the descriptor's offset at the end of what the stream read, as reading it would have.
void SeekPast(int input, const FileSpan& file);

}  // namespace Cli
