#pragma once
// The one door between Unicode text and the bytes the cipher works on: Windows code page 936
// (GBK), which partners' copies speak, extended by GB18030's four-byte forms for characters that
// code page lacks, so that nothing is lost between two copies of Quillmere.
// Unicode text is UTF-8 here; line breaks are LF in Unicode text and CR LF in code-page bytes.

#include <string>
#include <string_view>

namespace CodePage {

// UTF-8 text to code-page bytes. LF becomes CR LF; an existing CR LF stays as it is.
std::string Encode(std::string_view utf8);

// Code-page bytes to UTF-8 text. CR LF becomes LF; bytes that form no character become U+FFFD
// and the rest of the text still decodes.
std::string Decode(std::string_view bytes);

}  // namespace CodePage
