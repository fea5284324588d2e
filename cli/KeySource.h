#pragma once
// Where the key comes from: a key file, the environment, or a prompt on the terminal, never the
// command line.

#include "CommandLine.h"
#include "ExchangeFormat.h"

namespace Cli {

// The environment variable that holds the key when no key file is given.
inline constexpr const char* KeyVariable = "QUILLMERE_KEY";

// The key: the content of options.keyFile, else QUILLMERE_KEY, else what the user
// types at a prompt on /dev/tty without echo (twice for encrypt, which refuses two different
// answers), a key file's leading byte-order mark dropped first, made into the DES key by
// ExchangeFormat::KeyOf as Text, or as CodePage bytes with options.raw. A key file that its group
// or others may read gets one warning line on standard error, and the run goes on. Throws
// UsageError when there is no source at all (no key file, no variable, no terminal); RunError when
// the key file cannot be read or is neither a regular file nor a pipe that a writer holds open (a
// device, a FIFO that nothing writes to), when the key is empty after trimming, or when without
// options.raw it is not UTF-8 (naming the offset). No message holds the key.
ExchangeFormat::DesKey ObtainKey(const Options& options);

}  // namespace Cli
