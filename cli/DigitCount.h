#pragma once
// Counting the digits of hex cipher text ahead of reading it.

#include <cstddef>

namespace Cli {

// How many bytes of text are above 32 in their low seven bits: the digits among hex and white
// space, where every byte of 32 or less is white space. A byte that is neither is a fault that the
// reader reports wherever it stands, so how it counts does not matter.
std::size_t CountAbove32(const char* text, std::size_t size);

}  // namespace Cli
