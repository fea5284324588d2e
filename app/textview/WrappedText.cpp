#include "WrappedText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// White space as Qt's layout sees it (QChar::isSpace) without the no-break spaces U+00A0, U+2007
// and U+202F: a line may break after it, and at the end of a line it hangs past the width. Spelled
// out, as it is asked of every character.
bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    if (u <= 0x20) return u == 0x20 || (u >= 0x09 && u <= 0x0D);
    if (u < 0x85) return false;
    return u == 0x85 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A && u != 0x2007) || u == 0x2028 ||
           u == 0x2029 || u == 0x205F || u == 0x3000;
}

bool IsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The Chinese characters of the BMP, Unicode's unified ideographs and their extension A; every
// one is of the line-breaking class ID.
bool IsChineseCharacter(char16_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFC);
}

enum class Break { Never, May, Ask };

// Whether a line may break between two characters of a paragraph, neither of them a blank, as far
// as that is quickly known. Between ASCII letters and digits it may not, and beside a Chinese
// character among them it may: that decides the bulk of a chat and all of cipher text.
Break QuickBreak(QChar before, QChar after) {
    const char16_t first = before.unicode();
    const char16_t second = after.unicode();
    const bool asciiFirst = IsAsciiLetterOrDigit(first);
    const bool asciiSecond = IsAsciiLetterOrDigit(second);
    if (asciiFirst && asciiSecond) return Break::Never;
    if ((asciiFirst || IsChineseCharacter(first)) && (asciiSecond || IsChineseCharacter(second)))
        return Break::May;
    return Break::Ask;
}

// Qt's line-breaking rules, asked over a few characters around a place: they look at most a few
// characters to either side, except across long runs of blanks.
class BreakRules {
public:
    explicit BreakRules(const QString& paragraphs) : text_(paragraphs) {}

    // Whether a line may break before text[at], where text[at - 1] is in the same paragraph,
    // which runs from paragraphStart to paragraphEnd. Calls for falling positions share the
    // rules' work.
    bool MayBreakBefore(qsizetype at, qsizetype paragraphStart, qsizetype paragraphEnd) {
        const Break quick = QuickBreak(text_[at - 1], text_[at]);
        if (quick != Break::Ask) return quick == Break::May;
        const bool known = finder_ && from_ < at && at < to_ &&
                           (from_ == paragraphStart || at - Context >= from_) &&
                           (to_ == paragraphEnd || at + Context <= to_);
        if (!known) {
            from_ = std::max(paragraphStart, at - 3 * Context);
            to_ = std::min(paragraphEnd, at + Context);
            // A window's edge never splits a surrogate pair.
            if (from_ > paragraphStart && text_[from_].isLowSurrogate()) --from_;
            if (to_ < paragraphEnd && text_[to_].isLowSurrogate()) ++to_;
            finder_.emplace(QTextBoundaryFinder::Line, QStringView(text_).mid(from_, to_ - from_));
        }
        finder_->setPosition(at - from_);
        return finder_->isAtBoundary();
    }

private:
    static constexpr qsizetype Context = 16;

    const QString& text_;
    qsizetype from_ = 0;
    qsizetype to_ = 0;
    std::optional<QTextBoundaryFinder> finder_;
};

struct Line {
    qsizetype paragraphStart;
    qsizetype paragraphEnd;
    qsizetype start;
};

// The places seen so far where the line may break after its first word: the latest one known,
// and from where on the quick rules could not tell.
struct Breaks {
    qsizetype latest = -1;
    qsizetype unsureFrom = -1;

    // The start of the word that holds the character at `at`, the latest place before it where
    // the line may break; -1 when that word is the line's first.
    qsizetype WordStart(const QString& text, const Line& line, qsizetype at,
                        BreakRules& rules) const {
        if (unsureFrom <= latest) return latest;
        for (qsizetype before = at; before >= unsureFrom; --before) {
            if (text[before].isLowSurrogate() && text[before - 1].isHighSurrogate()) continue;
            if (rules.MayBreakBefore(before, line.paragraphStart, line.paragraphEnd)) return before;
        }
        return latest;
    }
};

// Where the line's first word, longer than the line, breaks when the character at `overflow`,
// which starts at `x`, crosses the width. Qt then fills the line a character at a time and counts
// each one's overhang, so the break may come a character or two earlier.
qsizetype BreakInFirstWord(const QString& text, qsizetype firstWord, qsizetype overflow, double x,
                           double width, CharacterWidths& widths) {
    qsizetype end = overflow;
    double right = x;  // where the character before `at` ends
    for (qsizetype at = overflow; right + widths.LargestOverhang() > width;) {
        --at;
        if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate()) --at;
        if (at <= firstWord) break;
        if (right + widths.Overhang(text, at) > width) end = at;
        int units = 1;
        right -= widths.Advance(text, at, 0, units);
    }
    return end;
}

// Where `line` ends: its paragraph's end when the rest fits. Qt's layout commits a line word by
// word; as advances only add up, the first character to cross the width is in the first word
// that does not fit, and only the stretch before it is searched for the word's start.
qsizetype LineEnd(const QString& text, const Line& line, double width, CharacterWidths& widths,
                  BreakRules& rules) {
    double x = 0;
    double blanksFrom = 0;     // x where the latest run of blanks started
    qsizetype firstWord = -1;  // where the line's first word starts, or its last tab
    Breaks breaks;
    bool afterBlank = false;
    for (qsizetype i = line.start; i < line.paragraphEnd;) {
        const QChar c = text[i];
        int units = 1;
        const double advance = widths.Advance(text, i, x, units);
        const bool blank = IsBlank(c);
        const bool followsBlank = std::exchange(afterBlank, blank);
        if (blank) {
            // Blanks before a tab that cross the width end the line before it, and a tab that
            // crosses the width ends the line after it; other blanks end it only when their run
            // alone is wider than the line.
            const bool tab = c == u'\t';
            if (tab && i > line.start && x > width) return i;
            if (tab && i > line.start && x + advance > width) return i + 1;
            // What stands before a tab is on the line for good, the tab included.
            if (tab) firstWord = i;
            if (tab || !followsBlank) blanksFrom = x;
            x += advance;
            i += units;
            if (!tab && x - blanksFrom > width) {
                while (i < line.paragraphEnd && IsBlank(text[i]) && text[i] != u'\t') ++i;
                return i;
            }
            continue;
        }
        if (firstWord < 0) {
            firstWord = i;
        } else if (followsBlank) {
            breaks.latest = i;
        } else if (i > firstWord) {
            const Break quick = QuickBreak(text[i - 1], c);
            if (quick == Break::May) breaks.latest = i;
            if (quick == Break::Ask && breaks.unsureFrom <= breaks.latest) breaks.unsureFrom = i;
        }
        // A word that crosses the width goes to the next line, and so does one whose ink alone
        // does, unless it is the line's first: Qt counts no overhang there.
        const double reach = x + advance;
        if (i > firstWord && (reach > width || (reach + widths.LargestOverhang() > width &&
                                                reach + widths.Overhang(text, i) > width))) {
            const qsizetype start = breaks.WordStart(text, line, i, rules);
            if (start >= 0) return start;
            if (reach > width) return BreakInFirstWord(text, firstWord, i, x, width, widths);
        }
        x += advance;
        i += units;
    }
    return line.paragraphEnd;
}

}  // namespace

QFont UnshapedFont(QFont font) {
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

CharacterWidths::CharacterWidths(const QFont& font, double tabDistance)
    : metrics_(font),
      tabStop_(tabDistance),
      largestOverhang_(std::max(0.0, -metrics_.minRightBearing())),
      bmp_(0x10000, -1.0F),
      bmpOverhang_(0x10000, -1.0F) {}

double CharacterWidths::Advance(const QString& text, qsizetype i, double x, int& units) {
    const QChar c = text[i];
    units = 1;
    if (c == u'\t') return (std::floor(x / tabStop_) + 1) * tabStop_ - x;
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
        const auto [entry, added] = supplementary_.try_emplace(code, 0.0);
        if (added) entry->second = metrics_.horizontalAdvance(text.mid(i, 2));
        return entry->second;
    }
    float& advance = bmp_[c.unicode()];
    if (advance < 0) advance = static_cast<float>(metrics_.horizontalAdvance(c));
    return advance;
}

double CharacterWidths::Overhang(const QString& text, qsizetype i) {
    const QChar c = text[i];
    if (c.isSurrogate()) return 0;
    float& overhang = bmpOverhang_[c.unicode()];
    if (overhang < 0) overhang = static_cast<float>(std::max(0.0, -metrics_.rightBearing(c)));
    return overhang;
}

qsizetype WrappedText::LineOf(qsizetype position) const {
    return std::upper_bound(starts.begin(), starts.end(), position) - starts.begin() - 1;
}

qsizetype WrappedText::End(const QString& text, qsizetype line) const {
    const qsizetype end = line + 1 < LineCount() ? starts[line + 1] : text.size();
    return end > starts[line] && text[end - 1] == u'\n' ? end - 1 : end;
}

WrappedText Wrap(const QString& text, double width, CharacterWidths& widths) {
    WrappedText wrapped;
    BreakRules rules(text);
    for (qsizetype paragraphStart = 0;;) {
        const qsizetype feed = text.indexOf(u'\n', paragraphStart);
        const qsizetype paragraphEnd = feed < 0 ? text.size() : feed;
        Line line{paragraphStart, paragraphEnd, paragraphStart};
        while ((line.start = LineEnd(text, line, width, widths, rules)) < paragraphEnd) {
            wrapped.starts.push_back(line.start);
        }
        if (feed < 0) break;
        paragraphStart = feed + 1;
        wrapped.starts.push_back(paragraphStart);
    }
    return wrapped;
}

Extent MeasureExtent(const QString& text) {
    Extent extent;
    qsizetype paragraphStart = 0;
    qsizetype wordStart = 0;
    const QChar* data = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator) {
            extent.longestParagraph = std::max(extent.longestParagraph, i - paragraphStart);
            paragraphStart = i + 1;
        } else if (!IsBlank(data[i])) {
            continue;
        }
        extent.longestWord = std::max(extent.longestWord, i - wordStart);
        wordStart = i + 1;
    }
    extent.longestParagraph = std::max(extent.longestParagraph, text.size() - paragraphStart);
    extent.longestWord = std::max(extent.longestWord, text.size() - wordStart);
    return extent;
}
