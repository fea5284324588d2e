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
// in its length and takes two bytes a line. A paragraph of nothing but upper-case hex digits
// (cipher text) is one word whose lines follow from the digits' advances alone: it is wrapped by
// adding them up in whole 1/64 pixels, the unit Qt measures glyphs in.

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>

#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <span>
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
    double Advance(QStringView text, qsizetype i, double x, int& units);
    // How far the ink of the character at text[i] reaches past its advance on the right (a
    // slanted "f" or "V"); Qt's layout counts it where a line ends. Zero beyond the BMP.
    double Overhang(QStringView text, qsizetype i);
    // No character's overhang is larger.
    double LargestOverhang() const { return largestOverhang_; }

    // The advances and overhangs of the sixteen hex digits and the largest of each, in 1/64
    // pixels, indexed by the digit's character; null when one of them is no whole number of
    // them, and cipher text must be wrapped as any other text. Where a line of digits ends, no
    // overhang but theirs can count: the largest of all characters' only bounds the search.
    struct HexDigits {
        std::int64_t advance[128] = {};
        std::int64_t overhang[128] = {};
        std::int64_t largestAdvance = 0;
        std::int64_t largestOverhang = 0;
    };
    const HexDigits* Hex();

private:
    QFontMetricsF metrics_;
    double tabStop_;
    double largestOverhang_;
    std::vector<float> bmp_;          // advance of each BMP character; negative until measured
    std::vector<float> bmpOverhang_;  // and its overhang
    std::unordered_map<char32_t, double> supplementary_;
    std::optional<std::optional<HexDigits>> hex_;  // outer: measured yet
};

// The first character of each line. They are kept in blocks of lines, each block's lines by
// their lengths, so that a line takes two bytes and an edit replaces the lines of the paragraphs
// it touches and moves the lines after it by changing a few numbers a block.
class WrappedText {
public:
    WrappedText();

    qsizetype LineCount() const { return lineCount_; }
    qsizetype Start(qsizetype line) const;
    // The line that shows the caret at `position`: a position where a wrapped line breaks
    // belongs to the line it starts.
    qsizetype LineOf(qsizetype position) const;
    // One past the last character `line` shows, in a text of `size` characters whose character
    // at i is at(i): its line feed is not shown.
    template <typename At>
    qsizetype End(qsizetype size, qsizetype line, At at) const {
        const qsizetype end = line + 1 < LineCount() ? Start(line + 1) : size;
        return end > Start(line) && at(end - 1) == u'\n' ? end - 1 : end;
    }
    qsizetype End(const QString& text, qsizetype line) const {
        return End(text.size(), line, [&](qsizetype i) { return text[i]; });
    }
    QList<qsizetype> Starts() const;

    // Puts `starts` in place of lines first to last (exclusive), where first > 0, and moves every
    // line from `last` on by `shift` characters.
    void Replace(qsizetype first, qsizetype last, std::span<const qsizetype> starts,
                 qsizetype shift);
    // Adds a line after the last; `start` is past the last line's start.
    void Append(qsizetype start);

private:
    struct Block {
        qsizetype start;          // of its first line
        qsizetype firstLine;      // that line's number
        qsizetype lastLineStart;  // the start of its last line
        // The length of each line but the last, which the next block's start ends; a longer line
        // ends its block.
        std::vector<std::uint16_t> lengths;

        qsizetype LineCount() const { return static_cast<qsizetype>(lengths.size()) + 1; }
    };
    // The block that holds `line`.
    std::size_t BlockOfLine(qsizetype line) const;

    std::vector<Block> blocks_;
    qsizetype lineCount_ = 1;
};

// `text` wrapped at `width` (at least one character a line).
WrappedText Wrap(const QString& text, double width, CharacterWidths& widths);
// A text of nothing but upper-case hex digits, kept one byte a digit, wrapped at `width`.
WrappedText WrapHex(QByteArrayView digits, double width, CharacterWidths& widths);
// Whether every character is an upper-case hex digit.
bool IsHex(QStringView text);
bool IsHex(QByteArrayView text);

// The lines around an edit that put new characters up to `editEnd` in place of others, which
// moved the characters after them by `shift`, in a text of which `text` holds the characters from
// the paragraph start `base` on: from `from`, a line start that RewrapStart gave, the text is
// wrapped until a line starts where a line of `old` (the lines before the edit) started, moved
// by the shift, and far enough after `rejoinAfter` (at least the edit's end) that the rest wraps
// as it did; or until `lineLimit` lines are wrapped, which leaves the old lines after the last
// new one standing for the lines still to be wrapped from there.
struct Reflow {
    qsizetype from;
    qsizetype editEnd;
    qsizetype rejoinAfter;
    qsizetype shift;
    qsizetype lineLimit;
};
struct Rewrapped {
    std::vector<qsizetype> starts;  // of the lines after the one at `from`, up to the old ones
    qsizetype oldLine;              // the first line of `old` that stays, moved by the shift
    bool stopped;                   // at the line limit: the lines after it are still to wrap
};
Rewrapped RewrapAfter(QStringView text, qsizetype base, const WrappedText& old,
                      const Reflow& reflow, double width, CharacterWidths& widths);
// A line start from which the lines may change with an edit at `editStart`, which is in the
// paragraph that starts at `base`, `text` holding the characters from there on: lines before it
// end where they did.
qsizetype RewrapStart(QStringView text, qsizetype base, const WrappedText& lines,
                      qsizetype editStart);

// The longest paragraph and the longest word of a text, in characters. A paragraph ends at any of
// Qt's paragraph and line separators, a word at a blank or at the end of its paragraph.
struct Extent {
    qsizetype longestParagraph = 0;
    qsizetype longestWord = 0;
};
Extent MeasureExtent(QStringView text);
