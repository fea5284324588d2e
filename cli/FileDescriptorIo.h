#pragma once
// Whole reads and writes on file descriptors, the form the tool moves its data in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Cli {

// Reads until buffer is full or the input ends and returns how many bytes it read; less than
// buffer.size() only at the end. Throws RunError, naming what, when reading fails.
std::size_t ReadFully(int descriptor, std::span<char> buffer, std::string_view what);

// Fills buffer from the file's bytes at offset, leaving the descriptor's own offset where it is,
// so that threads read their parts of one file at once. Throws RunError, naming what, when reading
// fails or the file ends first: a file that got shorter while it was read.
void ReadFullyAt(int descriptor, std::span<char> buffer, std::uint64_t offset,
                 std::string_view what);

// Reads a descriptor in order, as ReadFully does. A regular file is read as long as it was when
// the reader was made, from the descriptor's offset then: what it gains later is left unread, and
// when it ends before that length the reader throws RunError, naming what, as ReadFullyAt does for
// a file that got shorter. Anything else (a pipe, a terminal, a regular file of size 0 such as
// those under /proc) is read to its end.
class SequentialReader {
public:
    SequentialReader(int descriptor, std::string_view what);

    // Fills buffer as ReadFully does, and returns less than buffer.size() only at the end.
    std::size_t Read(std::span<char> buffer);

private:
    int descriptor_;
    std::string what_;
    std::optional<std::uint64_t> remaining_;  // of a regular file
};

// Writes all of bytes. Throws RunError when writing fails.
void WriteAll(int descriptor, std::string_view bytes);

}  // namespace Cli
