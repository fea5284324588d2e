#include "TextExchange.h"

#include <QStringView>

#include <algorithm>

namespace TextExchange {
namespace {

using ExchangeFormat::Encoding;

constexpr qsizetype SliceLength = 1 << 16;

// Calls feed with the UTF-8 of each slice of text in turn, while it returns true; no slice ends
// between the two halves of a surrogate pair.
template <typename Feed>
void ForEachUtf8Slice(const QString& text, Feed feed) {
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = std::min(SliceLength, text.size() - at);
        if (at + length < text.size() && text[at + length - 1].isHighSurrogate()) --length;
        const QByteArray utf8 = QStringView(text).mid(at, length).toUtf8();
        if (!feed(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))))
            return;
        at += length;
    }
}

}  // namespace

bool IsBlank(const QString& text) {
    bool blank = true;
    ForEachUtf8Slice(text, [&](std::string_view slice) {
        blank = ExchangeFormat::Trim(slice).empty();
        return blank;
    });
    return blank;
}

std::optional<ExchangeFormat::MessageFaultAt> FirstFault(const QString& message) {
    ExchangeFormat::MessageCheck check(Encoding::Text);
    ForEachUtf8Slice(message, [&](std::string_view slice) {
        check.Feed(slice);
        return true;
    });
    check.Finish();
    return ExchangeFormat::FirstMessageFault(check.Faults());
}

QString Encrypt(const QString& message, const ExchangeFormat::DesKey& key) {
    ExchangeFormat::MessageEncryptor encryptor(key, Encoding::Text);
    std::string hex;
    // Two bytes a UTF-16 unit hold all but the rare characters that take four bytes for one unit.
    hex.reserve(4 * static_cast<std::size_t>(message.size()) + 2 * ExchangeFormat::BlockSize);
    ForEachUtf8Slice(message, [&](std::string_view slice) {
        encryptor.Feed(slice, hex);
        return true;
    });
    encryptor.Finish(hex);
    return QString::fromLatin1(hex.data(), static_cast<qsizetype>(hex.size()));
}

Decrypted Decrypt(const QString& hex, const ExchangeFormat::DesKey& key) {
    ExchangeFormat::MessageDecryptor decryptor(key, Encoding::Text);
    Decrypted result;
    // No character takes more UTF-16 units than it has bytes in code page 936, half a digit pair.
    result.message.reserve(hex.size() / 2);
    std::string piece;
    const auto passOn = [&] {
        result.message += QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
        piece.clear();
    };
    ForEachUtf8Slice(hex, [&](std::string_view slice) {
        decryptor.Feed(slice, piece);
        passOn();
        return true;
    });
    result.verdict = decryptor.Finish(piece);
    passOn();
    if (result.message.size() < result.message.capacity() / 4 * 3) result.message.squeeze();
    return result;
}

}  // namespace TextExchange
