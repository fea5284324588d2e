#pragma once
// quillmere-cli's two directions over file descriptors, in chunks of bounded size, through the
// exchange format's streams: the output is byte for byte what the cipher core's EncryptTextToHex
// and DecryptHexToText give for the whole input, while memory stays a few times the chunk size.
// Input the format cannot carry back, and cipher text that does not decipher to what a sender
// could have enciphered, fail the run; what was written before the failure is then incomplete.
//
// Input longer than one chunk is enciphered or deciphered on worker threads while the calling
// thread reads, checks and writes, the output in order (and lends a hand when the workers fall
// behind); a message of one chunk starts no thread. Text is converted on the workers too, in
// pieces cut at character starts. From a regular file the threads read their chunks themselves. A
// regular file, whoever reads it, is read as long as it was when the stream began, and fails the
// run if it gets shorter meanwhile. Memory is a ring of (workers + 2) slots of a few times the
// chunk size each (two slots per thread for decryption), and from a file a chunk's room for each
// thread besides.

#include "ExchangeFormat.h"

#include <cstddef>
#include <string_view>

namespace Cli {

using ExchangeFormat::DesKey;
using ExchangeFormat::Encoding;

inline constexpr std::size_t DefaultChunkSize = std::size_t{1} << 18;
// Deciphering does half the cipher work per byte of input that enciphering does, so it reads
// chunks twice as large, for more work between two hand-offs of the ring; the hex and the bytes of
// such a chunk still fit in one processor's own cache, where those of a chunk twice as large again
// do not, and came out slower on eight processors.
inline constexpr std::size_t DefaultDecryptChunkSize = std::size_t{1} << 19;

// The worker threads a stream starts by default: one per processor the tool may run on besides
// the calling thread's, and none on a single processor.
std::size_t DefaultWorkerCount();

// Reads the message from input to its end and writes ExchangeFormat::EncryptMessage of it under
// key, then one LF, to output. chunkSize (at least 1) is how much input is read at a time;
// workerCount threads encipher (0: the calling thread does), and for Text also convert. Throws
// RunError naming the first fault of the message and its offset (a zero byte, which would end the
// message on decryption; for Text a byte that is not UTF-8 or a control character), and when
// reading or writing fails.
void EncryptStream(int input, int output, const DesKey& key, Encoding encoding,
                   std::size_t chunkSize, std::size_t workerCount = DefaultWorkerCount());

// Reads hex cipher text from input to its end and writes the message of
// ExchangeFormat::DecryptMessage of it under key to output, up to the first fault of its text;
// workerCount threads decipher. Unless the verdict is Whole, throws RunError: naming the offset of
// the first byte that is neither a hex digit nor white space; "the input holds no cipher text";
// or "wrong key or damaged cipher text" and the cause (Refusals.h states the policy). Throws too
// when reading or writing fails.
void DecryptStream(int input, int output, const DesKey& key, Encoding encoding,
                   std::size_t chunkSize, std::size_t workerCount = DefaultWorkerCount());

}  // namespace Cli
