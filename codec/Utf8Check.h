#pragma once
// Finds where text that arrives in pieces stops being well-formed UTF-8 (Unicode's definition:
// no overlong form, no surrogate, nothing beyond U+10FFFF, no sequence cut short).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace CodePage {

class Utf8Check {
public:
    // The offset, counted over everything fed, of the first byte of the first ill-formed
    // sequence in the pieces fed so far, or nothing while they are well-formed.
    std::optional<std::uint64_t> Feed(std::string_view piece);
    // The same at the end of the text, where a sequence still open is cut short.
    std::optional<std::uint64_t> Finish();

private:
    std::uint64_t offset_ = 0;               // bytes fed so far
    std::uint64_t sequenceStart_ = 0;        // where the open sequence began
    unsigned remaining_ = 0;                 // continuation bytes the open sequence still needs
    std::uint8_t low_ = 0x80, high_ = 0xBF;  // the range its next continuation byte must fall in
    std::optional<std::uint64_t> fault_;
};

}  // namespace CodePage
