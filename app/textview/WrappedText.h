#pragma once
// The lines of a plain text as the text areas wrap it at a given width, the way Qt's editor lays
// it out with QTextOption::WrapAtWordBoundaryOrAnywhere and as a Windows text area wraps: a line
// ends after a line feed, or at the last place before the first character that would cross the
// width where a line may break. A line may break after a run of blanks, and between two other
// characters where Unicode's line-breaking rules allow it (between two Chinese characters, after
// a hyphen, not before "，"). Blanks at the end of a line hang past the width. A word longer than
// the line (cipher text is one word of hex) breaks before the first character that would cross
// the width, so it fills every line.
// The lines come from per-character advances, not from Qt's text layout, and each line looks for
// its break only near its own end, so a paragraph of millions of characters wraps in time linear
// in its length and takes one number a line.

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>

#include <unordered_map>
#include <vector>

// `font` as both views of a text area draw it: without kerning or ligatures, so that a line is
// as wide as its characters' advances added up, as in a Windows text area.
QFont UnshapedFont(QFont font);

// The advances of one font's characters, each looked up once. A surrogate pair is one character;
// a tab reaches the next tab stop.
class CharacterWidths {
public:
    CharacterWidths(const QFont& font, double tabDistance);

    // The advance of the character starting at text[i] when it starts at x; `units` takes the
    // number of UTF-16 units it spans.
    double Advance(const QString& text, qsizetype i, double x, int& units);
    // How far the ink of the character at text[i] reaches past its advance on the right (a
    // slanted "f" or "V"); Qt's layout counts it where a line ends. Zero beyond the BMP.
    double Overhang(const QString& text, qsizetype i);
    // No character's overhang is larger.
    double LargestOverhang() const { return largestOverhang_; }

private:
    QFontMetricsF metrics_;
    double tabStop_;
    double largestOverhang_;
    std::vector<float> bmp_;          // advance of each BMP character; negative until measured
    std::vector<float> bmpOverhang_;  // and its overhang
    std::unordered_map<char32_t, double> supplementary_;
};

struct WrappedText {
    QList<qsizetype> starts{0};  // the first character of each line; never empty

    qsizetype LineCount() const { return starts.size(); }
    // The line that shows the caret at `position`: a position where a wrapped line breaks
    // belongs to the line it starts.
    qsizetype LineOf(qsizetype position) const;
    // One past the last character `line` shows: its line feed is not shown.
    qsizetype End(const QString& text, qsizetype line) const;
};

// `text` wrapped at `width` (at least one character a line).
WrappedText Wrap(const QString& text, double width, CharacterWidths& widths);

// The longest paragraph and the longest word of a text, in characters. A paragraph ends at any of
// Qt's paragraph and line separators, a word at a blank or at the end of its paragraph.
struct Extent {
    qsizetype longestParagraph = 0;
    qsizetype longestWord = 0;
};
Extent MeasureExtent(const QString& text);
