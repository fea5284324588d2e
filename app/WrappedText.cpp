/*
 * Breaks a plain text into display lines by adding up character advances. Wrap walks the text once
 * and records where each line starts, while CharacterWidths keeps measured advances for later
 * calls. LineOf and End answer from those starts, so End needs the very text that was wrapped.
 */
#include "WrappedText.h"

#include <algorithm>
#include <cmath>

CharacterWidths::CharacterWidths(const QFont& font, double tabDistance)
    : metrics(font), tabStop(tabDistance), bmp(0x10000, -1.0F) {}

double CharacterWidths::Advance(const QString& text, qsizetype i, double x, int& units) {
    const QChar c = text[i];
    units = 1;
    // With tab stops every 40, a tab at x = 50 advances 30, and one at exactly 40 advances a full
    // 40.
    if (c == u'\t') return (std::floor(x / tabStop) + 1) * tabStop - x;
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
        const auto [entry, added] = supplementary.try_emplace(code, 0.0);
        if (added) entry->second = metrics.horizontalAdvance(text.mid(i, 2));
        return entry->second;
    }
    float& advance = bmp[c.unicode()];
    if (advance < 0) advance = static_cast<float>(metrics.horizontalAdvance(c));
    return advance;
}

qsizetype WrappedText::LineOf(qsizetype position) const {
    return std::upper_bound(starts.begin(), starts.end(), position) - starts.begin() - 1;
}

qsizetype WrappedText::End(const QString& text, qsizetype line) const {
    const qsizetype end = line + 1 < LineCount() ? starts[line + 1] : text.size();
    // An empty last line has no line feed of its own; without the first test it would take the
    // previous line's and end before its start.
    return end > starts[line] && text[end - 1] == u'\n' ? end - 1 : end;
}

WrappedText Wrap(const QString& text, double width, CharacterWidths& widths) {
    WrappedText wrapped;
    qsizetype paragraphStart = 0;
    double x = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'\n') {
            wrapped.longestParagraph = std::max(wrapped.longestParagraph, i - paragraphStart);
            paragraphStart = ++i;
            wrapped.starts.push_back(i);
            x = 0;
            continue;
        }
        int units = 1;
        double advance = widths.Advance(text, i, x, units);
        // A character wider than `width` stays on the line it starts, instead of leaving an empty
        // line before it.
        if (x + advance > width && i > wrapped.starts.back()) {
            wrapped.starts.push_back(i);
            x = 0;
            // A tab's advance depends on x, so it is measured again from the new line's start.
            advance = widths.Advance(text, i, x, units);
        }
        x += advance;
        i += units;
    }
    wrapped.longestParagraph = std::max(wrapped.longestParagraph, text.size() - paragraphStart);
    return wrapped;
}

qsizetype LongestParagraph(const QString& text) {
    qsizetype longest = 0;
    qsizetype start = 0;
    const QChar* data = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator) {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    return std::max(longest, text.size() - start);
}
