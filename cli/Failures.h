#pragma once
// The two ways a run of quillmere-cli fails, told apart by their exit status.

#include <stdexcept>

namespace Cli {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// The command line asks for something impossible: exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The run itself failed (unreadable input, malformed cipher text): exit status 1.
struct RunError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace Cli
