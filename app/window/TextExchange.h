#pragma once
// The window's texts through the exchange format: a text area's Unicode text goes to the format as
// UTF-8 and comes back from it as UTF-8, a slice at a time, so that a large text never has a whole
// second copy beside its other forms.

#include "ExchangeFormat.h"

#include <QString>

#include <optional>

namespace TextExchange {

// Whether text holds nothing but blanks, line breaks and other characters up to U+0020, as
// ExchangeFormat::Trim finds them.
bool IsBlank(const QString& text);

// The first fault of a text area's message, which keeps it from being enciphered: a zero byte or
// a control character that the partner's copy would take for a wrong key.
std::optional<ExchangeFormat::MessageFaultAt> FirstFault(const QString& message);

// The hex cipher text of a text area's message.
QString Encrypt(const QString& message, const ExchangeFormat::DesKey& key);

struct Decrypted {
    QString message;  // whatever the digits decipher to
    ExchangeFormat::Verdict verdict;
};

// The message of a text area's cipher text, and what the cipher text looked like.
Decrypted Decrypt(const QString& hex, const ExchangeFormat::DesKey& key);

}  // namespace TextExchange
