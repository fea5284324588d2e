#pragma once
// Enciphering a message of any length into the hex exchange format, and back, in chunks of
// bounded size: the output is byte for byte what the cipher core's EncryptTextToHex and
// DecryptHexToText give for the whole input, while memory stays a few times the chunk size.

#include <cstddef>
#include <string_view>

namespace Cli {

inline constexpr std::size_t DefaultChunkSize = std::size_t{1} << 20;

// Reads the message from input to its end and writes EncryptTextToHex of it under key (the key
// bytes to fold), then one LF, to output. With convertText the message is UTF-8 text and is
// enciphered in code-page bytes (CodePage::Encode of the whole, a leading byte-order mark left
// out). chunkSize (at least 1) is how
// much input is read at a time. Throws RunError when reading or writing fails.
void EncryptStream(int input, int output, std::string_view key, bool convertText, std::size_t chunkSize);

// Reads hex cipher text from input to its end and writes DecryptHexToText of it under key, the
// space, tab, CR, LF, VT and FF bytes left out, to output; with convertText decoded into UTF-8
// text (CodePage::Decode of the whole). Throws RunError naming the offset of the first byte that
// is neither a hex digit nor one of those (what earlier chunks gave is already written then), or
// when reading or writing fails.
void DecryptStream(int input, int output, std::string_view key, bool convertText, std::size_t chunkSize);

}  // namespace Cli
