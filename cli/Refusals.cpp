/*
 * Turns faults that the exchange format reports into a RunError whose text names the cause and,
 * where known, the byte offset. A message is refused for its first fault alone; the cipher-text
 * verdicts that suggest a wrong key share one opening and add their cause in brackets. The two
 * functions that may find nothing wrong then simply return.
 */
#include "Refusals.h"

#include "Failures.h"

#include <cstdio>
#include <optional>
#include <string>

namespace Cli {
namespace {

[[noreturn]] void RefuseAsWrongKey(std::string_view cause) {
    throw RunError(std::string(WrongKeyMessage) + " (" + std::string(cause) + ")");
}

}  // namespace

void RefuseZeroByte(std::uint64_t offset) {
    throw RunError("byte " + std::to_string(offset) +
                   " of the message is a zero byte: the format carries text, not binary files, "
                   "and would end the message there");
}

void RefuseFaults(const ExchangeFormat::MessageFaults& faults) {
    using ExchangeFormat::MessageFault;
    const std::optional<ExchangeFormat::MessageFaultAt> first =
        ExchangeFormat::FirstMessageFault(faults);
    if (!first) return;
    const std::string at = "byte " + std::to_string(first->offset) + " of the message";
    switch (first->fault) {
    // Needs no break: RefuseZeroByte does not return, so control cannot fall into the next case.
    case MessageFault::ZeroByte: RefuseZeroByte(first->offset);
    case MessageFault::NotUtf8:
        throw RunError(at + " is not UTF-8; use --raw for a message already in code page 936");
    case MessageFault::ControlCharacter: {
        // Holds "U+", up to five hex digits and the terminating zero; U+0085 takes seven bytes.
        char codePoint[8];
        std::snprintf(codePoint, sizeof codePoint, "U+%04X",
                      static_cast<unsigned>(first->codePoint));
        throw RunError(at + " is the control character " + codePoint +
                       ", which decrypt would take for a sign of a wrong key");
    }
    }
}

void RefuseBadByte(const ExchangeFormat::BadByte& bad) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string description = "byte " + std::to_string(bad.offset) + " of the input (0x";
    description += digits[bad.value >> 4];
    description += digits[bad.value & 0xF];
    // Only visible ASCII is quoted, so a control byte or part of a multibyte character stays out
    // of the message: 0x47 reads (0x47 'G'), 0xC4 just (0xC4).
    if (bad.value > 32 && bad.value < 127) {
        description += std::string(" '") + static_cast<char>(bad.value) + "'";
    }
    throw RunError(description + ") is neither a hex digit nor white space");
}

void RefuseUnlessWhole(ExchangeFormat::Verdict verdict) {
    using ExchangeFormat::Verdict;
    switch (verdict) {
    case Verdict::Whole:
    case Verdict::NotHex: return;
    case Verdict::Empty: throw RunError("the input holds no cipher text");
    case Verdict::NotWholeBlocks: RefuseAsWrongKey("its digit count is no multiple of 16");
    case Verdict::DataAfterEnd: RefuseAsWrongKey("bytes follow the end of the text");
    case Verdict::NotText: RefuseAsWrongKey("the deciphered bytes are no text in code page 936");
    case Verdict::ControlCharacters:
        RefuseAsWrongKey("the deciphered text holds control characters");
    }
}

}  // namespace Cli
