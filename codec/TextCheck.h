#pragma once
// Whether code-page bytes read as a text a person wrote: every byte sequence forms a character of
// the code page (or one of the four-byte codes the codec writes for characters it lacks), and no
// control character other than tab, CR and LF occurs. Deciphering under a wrong key almost always
// gives something else.
//
// Control characters are C0 (bytes below 32), DEL and C1 (U+0080 to U+009F, which only four-byte
// codes carry): a terminal acts on any of them, U+009B as the start of an escape sequence.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace CodePage {

enum class TextFault {
    None,
    NotText,           // a byte sequence that forms no character, or a text cut inside one
    ControlCharacter,  // a control character other than tab, CR and LF
};

// Checks bytes that arrive in pieces of any size; the pieces fed in order, then Finish, find the
// same first fault as the whole.
class TextCheck {
public:
    // Checks the next piece and returns how many of its bytes come before the first fault: all of
    // them while there is none, and 0 for every piece after it.
    std::size_t Feed(std::string_view piece);

    // The first fault, with a text that ends inside a character counted as NotText.
    TextFault Finish();

    // The first fault the pieces fed so far hold.
    TextFault Fault() const { return fault_; }

private:
    std::uint8_t held_[4] = {};  // the start of a code the last piece cut
    std::size_t heldSize_ = 0;
    TextFault fault_ = TextFault::None;
};

}  // namespace CodePage
