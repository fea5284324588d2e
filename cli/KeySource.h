#pragma once
// Where the key comes from: a key file, the environment, or a prompt on the terminal, never the
// command line.

#include "CommandLine.h"

#include <string>
#include <string_view>

namespace Cli {

// The environment variable that holds the key when no key file is given.
inline constexpr const char* KeyVariable = "QUILLMERE_KEY";

// The key without the bytes of value 32 or less at either end, as the window trims its key field.
std::string_view TrimKey(std::string_view key);

// The key bytes to fold: the content of options.keyFile, else QUILLMERE_KEY, else what the user
// types at a prompt on /dev/tty (without echo); trimmed, and passed through the code page unless
// options.raw, a key file's leading byte-order mark dropped first. Throws UsageError when there is no source at all (no key file, no variable, no
// terminal), RunError when the key file cannot be read.
std::string ObtainKey(const Options& options);

}  // namespace Cli
