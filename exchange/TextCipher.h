#pragma once
// The cipher module's two text operations, as the partners' copies name them: a text of code-page
// bytes to upper-case hex cipher text, and back. They are the exchange format's calls on
// CodePage bytes with the password folded as it is (the caller trims it), and decryption reads
// more strictly than the format: a cipher text is hex digits and nothing else. They stand here,
// not in cipher/ beside the engine, because they call the exchange format, which stands on the
// engine; the namespace keeps the module's name.

#include <string>
#include <string_view>

namespace Unit_DESCrypt {

// The hex cipher text of PlainText under the folded Password: the text is cut into 8-byte blocks,
// the last one filled with zero bytes (the empty text makes one zero block), each enciphered on
// its own, 16 upper-case digits per block. Accepts every text and password.
std::string EncryptTextToHex(std::string_view PlainText, std::string_view Password);

// The plain text of HexText under the folded Password, cut before its first zero byte. Upper and
// lower case digits and an odd digit count are read; any other byte anywhere (white space
// included), or an empty HexText, gives the empty text.
std::string DecryptHexToText(std::string_view HexText, std::string_view Password);

}  // namespace Unit_DESCrypt
