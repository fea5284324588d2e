#pragma once
// What Encrypt and Decrypt do to the code-page bytes of a text area before the cipher sees them.
// Plain C++ over byte strings, so the rules can be tested without a window.

#include <string>
#include <string_view>

namespace AreaText {

// `text` without its leading and trailing bytes of value 32 or less (blanks, tabs, line breaks and
// other control bytes). Bytes of 128 and above are never dropped, so no double-byte character is
// cut.
std::string_view Trim(std::string_view text);

// `hexText` without the ASCII white space (blank, tab, CR, LF) that chat windows put into pasted
// cipher text when they wrap or pad it. Every other byte stays, so a text that is still no clean
// hex afterwards is refused by the cipher as before.
std::string DropWhiteSpace(std::string_view hexText);

// The plain text of the pasted cipher text `hexText` under `password`: DecryptHexToText of the
// text without its white space. Empty when anything else in it is no hex digit.
std::string DecryptPastedHex(std::string_view hexText, std::string_view password);

}  // namespace AreaText
