#pragma once
// How the streams read their input: a regular file of more than one chunk side by side on every
// thread, anything else in order; a file only as long as it was when the stream began.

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

// Reads input in order: a pipe or a terminal to its end, a regular file as long as it was when
// the reader was made.
class SequentialInput {
public:
    // what names the input in messages ("the message", "the cipher text").
    SequentialInput(int input, std::string_view what);

    // Fills buffer and returns how many bytes it read: less than buffer.size() only at the end.
    // Throws RunError when reading fails, or when a regular file ends before its first length.
    std::size_t Read(std::span<char> buffer);

private:
    int input_;
    std::string_view what_;
    std::optional<std::uint64_t> remaining_;  // of a regular file
};

}  // namespace Cli
