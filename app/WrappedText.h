#pragma once
// The lines of a plain text that wraps anywhere at a given width, as the long-text view draws it:
// a line ends after a line feed, or before the first character that would cross the width. The
// lines come from per-character advances, not from Qt's text layout, so a paragraph of millions
// of characters wraps in a few milliseconds and takes one number a line.

#include <QFontMetricsF>
#include <QList>
#include <QString>

#include <unordered_map>
#include <vector>

// The advances of one font's characters, each looked up once. A surrogate pair is one character;
// a tab reaches the next tab stop.
class CharacterWidths {
public:
    CharacterWidths(const QFont& font, double tabDistance);

    // The advance of the character starting at text[i] when it starts at x; `units` takes the
    // number of UTF-16 units it spans.
    double Advance(const QString& text, qsizetype i, double x, int& units);

private:
    QFontMetricsF metrics;
    double tabStop;
    std::vector<float> bmp;  // advance of each BMP character; negative until measured
    std::unordered_map<char32_t, double> supplementary;
};

struct WrappedText {
    QList<qsizetype> starts{0};      // the first character of each line; never empty
    qsizetype longestParagraph = 0;  // in characters, without its line feed

    qsizetype LineCount() const { return starts.size(); }
    // The line that shows the caret at `position`: a position where a wrapped line breaks
    // belongs to the line it starts.
    qsizetype LineOf(qsizetype position) const;
    // One past the last character `line` shows: its line feed is not shown.
    qsizetype End(const QString& text, qsizetype line) const;
};

// `text` wrapped at `width` (at least one character a line).
WrappedText Wrap(const QString& text, double width, CharacterWidths& widths);

// The length of the longest paragraph of `text`, whichever of Qt's paragraph and line separators
// end them.
qsizetype LongestParagraph(const QString& text);
