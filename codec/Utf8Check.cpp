/*
 * Walks bytes through a small state machine whose state (start of the open sequence, bytes still
 * due, range of the next one) survives between Feed calls, so a sequence may straddle pieces. The
 * first fault is kept and ends further checking.
 */
#include "Utf8Check.h"

namespace CodePage {

std::optional<std::uint64_t> Utf8Check::Feed(std::string_view piece) {
    if (fault_) return fault_;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(piece[i]);
        const std::uint64_t at = offset_ + i;
        if (remaining_ > 0) {
            if (byte < low_ || byte > high_) {
                fault_ = sequenceStart_;
                break;
            }
            // A narrowed range holds for the second byte alone: after E0 A0, the third may be
            // anything in 80..BF.
            low_ = 0x80;
            high_ = 0xBF;
            --remaining_;
            continue;
        }
        if (byte < 0x80) continue;
        // The lead byte fixes the length and, for the first continuation byte, a narrower range
        // that excludes overlong forms, surrogates and values beyond U+10FFFF.
        sequenceStart_ = at;
        if (byte >= 0xC2 && byte <= 0xDF) {
            remaining_ = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            remaining_ = 2;
            if (byte == 0xE0) low_ = 0xA0;
            if (byte == 0xED) high_ = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            remaining_ = 3;
            if (byte == 0xF0) low_ = 0x90;
            if (byte == 0xF4) high_ = 0x8F;
        } else {
            fault_ = at;
            break;
        }
    }
    offset_ += piece.size();
    return fault_;
}

std::optional<std::uint64_t> Utf8Check::Finish() {
    // A text ending in E4 BD still lacks a byte, so the offset of E4 is reported.
    if (!fault_ && remaining_ > 0) fault_ = sequenceStart_;
    return fault_;
}

}  // namespace CodePage
