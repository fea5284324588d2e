#pragma once
// quillmere-cli as a function: the program's main hands it the arguments after the program name.

#include <span>
#include <string_view>

namespace Cli {

// Runs the tool on standard input and output, reporting failures on standard error, and returns
// the exit status: ExitSuccess, ExitFailure or ExitUsage.
int Run(std::span<const std::string_view> arguments);

}  // namespace Cli
