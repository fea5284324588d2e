#pragma once
// The command line's policy on what the exchange format says of a message or a cipher text: it
// refuses everything it could not carry back, with one line that names the cause.

#include "ExchangeFormat.h"

#include <cstdint>
#include <string_view>

namespace Cli {

// The message every verdict of a wrong key or a damaged cipher text reports.
inline constexpr std::string_view WrongKeyMessage = "wrong key or damaged cipher text";

// A zero byte at offset of the message: the format would end the message there.
[[noreturn]] void RefuseZeroByte(std::uint64_t offset);

// Refuses a message the exchange format could not carry back, naming the first fault.
void RefuseFaults(const ExchangeFormat::MessageFaults& faults);

// Refuses a cipher text with a byte that is neither a hex digit nor white space, naming it.
[[noreturn]] void RefuseBadByte(const ExchangeFormat::BadByte& bad);

// Every verdict but Whole fails the run (NotHex is refused where the byte is found).
void RefuseUnlessWhole(ExchangeFormat::Verdict verdict);

}  // namespace Cli
