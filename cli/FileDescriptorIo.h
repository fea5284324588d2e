#pragma once
// Whole reads and writes on file descriptors, the form the tool moves its data in.

#include <cstddef>
#include <cstdint>
#include <span>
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

// Writes all of bytes. Throws RunError when writing fails.
void WriteAll(int descriptor, std::string_view bytes);

}  // namespace Cli
