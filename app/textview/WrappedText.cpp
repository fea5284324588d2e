#include "WrappedText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <numeric>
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
    explicit BreakRules(QStringView paragraphs) : text_(paragraphs) {}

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

    QStringView text_;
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
    qsizetype WordStart(QStringView text, const Line& line, qsizetype at, BreakRules& rules) const {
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
qsizetype BreakInFirstWord(QStringView text, qsizetype firstWord, qsizetype overflow, double x,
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
qsizetype LineEnd(QStringView text, const Line& line, double width, CharacterWidths& widths,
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

// Calls `append` with the start of every line after the first of the paragraph of hex digits
// from `start` to `end`, at a width of `width` 1/64 pixels. As LineEnd finds them: the paragraph
// is one word, so each line takes every digit that fits and breaks before the first that crosses
// the width, or a digit or two earlier where the ink of the last ones would cross it
// (BreakInFirstWord). The digits that fit even at the largest advance are added up without a
// comparison each.
template <typename Char, typename Append>
void WrapHexParagraph(const Char* digits, qsizetype start, qsizetype end, std::int64_t width,
                      const CharacterWidths::HexDigits& hex, Append append) {
    const auto advance = [&](qsizetype i) { return hex.advance[digits[i] & 0x7F]; };
    const qsizetype sure = hex.largestAdvance > 0 ? width / hex.largestAdvance : 0;
    for (qsizetype line = start; line < end;) {
        const qsizetype sureEnd = line + std::min(sure, end - line);
        std::int64_t sums[4] = {};
        qsizetype i = line;
        for (; i + 4 <= sureEnd; i += 4) {
            for (int lane = 0; lane < 4; ++lane) sums[lane] += advance(i + lane);
        }
        for (; i < sureEnd; ++i) sums[0] += advance(i);
        std::int64_t x = sums[0] + sums[1] + sums[2] + sums[3];
        for (; i < end; ++i) {
            const std::int64_t reach = x + advance(i);
            if (i > line && reach > width) break;
            x = reach;
        }
        if (i == end) return;
        qsizetype lineEnd = i;
        std::int64_t right = x;
        for (qsizetype at = i; right + hex.largestOverhang > width;) {
            if (--at <= line) break;
            if (right + hex.overhang[digits[at] & 0x7F] > width) lineEnd = at;
            right -= advance(at);
        }
        append(lineEnd);
        line = lineEnd;
    }
}

// The width in the 1/64 pixels that hex digits are measured in: a sum of them crosses `width`
// exactly when it crosses this.
std::int64_t HexWidth(double width) {
    return static_cast<std::int64_t>(std::floor(width * 64));
}

// The lines of one paragraph, from `start` to `end`, after its first.
template <typename Append>
void WrapParagraph(QStringView text, qsizetype start, qsizetype end, double width,
                   CharacterWidths& widths, BreakRules& rules, Append append) {
    const CharacterWidths::HexDigits* hex = widths.Hex();
    if (hex && end - start > 1 && IsHex(text.mid(start, end - start))) {
        WrapHexParagraph(text.utf16(), start, end, HexWidth(width), *hex, append);
        return;
    }
    Line line{start, end, start};
    while ((line.start = LineEnd(text, line, width, widths, rules)) < end) append(line.start);
}

// The start of the paragraph that holds `at`, looked for no further back than `limit`: a
// paragraph that starts before it is taken to start there, which changes no break rule's answer
// for characters from limit + 48 on.
qsizetype ParagraphStartAfter(QStringView text, qsizetype at, qsizetype limit) {
    const qsizetype floor = std::max<qsizetype>(limit, 0);
    for (qsizetype i = at; i > floor; --i) {
        if (text[i - 1] == u'\n') return i;
    }
    return floor;
}

// How far an edit reaches in the lines around it: Qt's break rules look 48 characters back and
// 16 ahead, and a line's end depends on the first word of the next line.
constexpr qsizetype EditReach = 64;

constexpr std::size_t BlockLines = 512;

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

double CharacterWidths::Advance(QStringView text, qsizetype i, double x, int& units) {
    const QChar c = text[i];
    units = 1;
    if (c == u'\t') return (std::floor(x / tabStop_) + 1) * tabStop_ - x;
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
        const auto [entry, added] = supplementary_.try_emplace(code, 0.0);
        if (added) entry->second = metrics_.horizontalAdvance(text.mid(i, 2).toString());
        return entry->second;
    }
    float& advance = bmp_[c.unicode()];
    if (advance < 0) advance = static_cast<float>(metrics_.horizontalAdvance(c));
    return advance;
}

double CharacterWidths::Overhang(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isSurrogate()) return 0;
    float& overhang = bmpOverhang_[c.unicode()];
    if (overhang < 0) overhang = static_cast<float>(std::max(0.0, -metrics_.rightBearing(c)));
    return overhang;
}

const CharacterWidths::HexDigits* CharacterWidths::Hex() {
    if (!hex_) {
        HexDigits hex;
        const auto inSixtyFourths = [](double value, std::int64_t& result) {
            const double scaled = value * 64;
            result = static_cast<std::int64_t>(scaled);
            return static_cast<double>(result) == scaled;
        };
        bool whole = true;
        for (char16_t digit : u"0123456789ABCDEF") {
            if (digit == 0) break;
            const QChar c(digit);
            int units = 1;
            whole = whole &&
                    inSixtyFourths(Advance(QStringView(&c, 1), 0, 0, units), hex.advance[digit]) &&
                    inSixtyFourths(Overhang(QStringView(&c, 1), 0), hex.overhang[digit]);
            hex.largestAdvance = std::max(hex.largestAdvance, hex.advance[digit]);
            hex.largestOverhang = std::max(hex.largestOverhang, hex.overhang[digit]);
        }
        hex_ = whole ? std::optional(hex) : std::nullopt;
    }
    return *hex_ ? &**hex_ : nullptr;
}

WrappedText::WrappedText() : blocks_{Block{0, 0, 0, {}}} {}

std::size_t WrappedText::BlockOfLine(qsizetype line) const {
    const auto after = std::upper_bound(
        blocks_.begin(), blocks_.end(), line,
        [](qsizetype wanted, const Block& block) { return wanted < block.firstLine; });
    return static_cast<std::size_t>(after - blocks_.begin()) - 1;
}

qsizetype WrappedText::Start(qsizetype line) const {
    const Block& block = blocks_[BlockOfLine(line)];
    const auto lengths = block.lengths.begin();
    return std::accumulate(lengths, lengths + (line - block.firstLine), block.start);
}

qsizetype WrappedText::LineOf(qsizetype position) const {
    const auto after =
        std::upper_bound(blocks_.begin(), blocks_.end(), position,
                         [](qsizetype wanted, const Block& block) { return wanted < block.start; });
    const Block& block = *(after - 1);
    qsizetype line = block.firstLine;
    for (qsizetype start = block.start; const std::uint16_t length : block.lengths) {
        start += length;
        if (start > position) break;
        ++line;
    }
    return line;
}

QList<qsizetype> WrappedText::Starts() const {
    QList<qsizetype> starts;
    starts.reserve(lineCount_);
    for (const Block& block : blocks_) {
        qsizetype start = block.start;
        starts.push_back(start);
        for (const std::uint16_t length : block.lengths) starts.push_back(start += length);
    }
    return starts;
}

void WrappedText::Append(qsizetype start) {
    Block& last = blocks_.back();
    const qsizetype length = start - last.lastLineStart;
    if (last.LineCount() < static_cast<qsizetype>(BlockLines) && length <= UINT16_MAX) {
        last.lengths.push_back(static_cast<std::uint16_t>(length));
        last.lastLineStart = start;
    } else {
        blocks_.push_back(Block{start, lineCount_, start, {}});
    }
    ++lineCount_;
}

void WrappedText::Replace(qsizetype first, qsizetype last, std::span<const qsizetype> starts,
                          qsizetype shift) {
    // The blocks from the one that holds the line before `first` to the one that holds `last`
    // are made again; the blocks after them only move.
    const std::size_t firstBlock = BlockOfLine(first - 1);
    const std::size_t lastBlock = last < lineCount_ ? BlockOfLine(last) : blocks_.size() - 1;
    const qsizetype firstOld = blocks_[firstBlock].firstLine;
    const qsizetype lastOldEnd = blocks_[lastBlock].firstLine + blocks_[lastBlock].LineCount();
    WrappedText made;
    made.blocks_.front().start = made.blocks_.front().lastLineStart = blocks_[firstBlock].start;
    std::vector<qsizetype> old;  // the starts of those blocks' lines, from line firstOld on
    for (std::size_t block = firstBlock; block <= lastBlock; ++block) {
        qsizetype start = blocks_[block].start;
        old.push_back(start);
        for (const std::uint16_t length : blocks_[block].lengths) old.push_back(start += length);
    }
    for (qsizetype line = firstOld + 1; line < first; ++line)
        made.Append(old[static_cast<std::size_t>(line - firstOld)]);
    for (const qsizetype start : starts) made.Append(start);
    for (qsizetype line = last; line < lastOldEnd; ++line)
        made.Append(old[static_cast<std::size_t>(line - firstOld)] + shift);
    const qsizetype lineShift = static_cast<qsizetype>(starts.size()) - (last - first);
    for (Block& block : made.blocks_) block.firstLine += firstOld;
    for (std::size_t after = lastBlock + 1; after < blocks_.size(); ++after) {
        blocks_[after].start += shift;
        blocks_[after].lastLineStart += shift;
        blocks_[after].firstLine += lineShift;
    }
    const auto at = blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(firstBlock),
                                  blocks_.begin() + static_cast<std::ptrdiff_t>(lastBlock) + 1);
    blocks_.insert(at, std::make_move_iterator(made.blocks_.begin()),
                   std::make_move_iterator(made.blocks_.end()));
    lineCount_ += lineShift;
}

WrappedText Wrap(const QString& text, double width, CharacterWidths& widths) {
    WrappedText wrapped;
    BreakRules rules(text);
    const auto append = [&](qsizetype start) { wrapped.Append(start); };
    for (qsizetype paragraphStart = 0;;) {
        const qsizetype feed = text.indexOf(u'\n', paragraphStart);
        const qsizetype paragraphEnd = feed < 0 ? text.size() : feed;
        WrapParagraph(text, paragraphStart, paragraphEnd, width, widths, rules, append);
        if (feed < 0) break;
        paragraphStart = feed + 1;
        wrapped.Append(paragraphStart);
    }
    return wrapped;
}

WrappedText WrapHex(QByteArrayView digits, double width, CharacterWidths& widths) {
    const CharacterWidths::HexDigits* hex = widths.Hex();
    if (!hex) return Wrap(QString::fromLatin1(digits), width, widths);
    WrappedText wrapped;
    WrapHexParagraph(digits.data(), 0, digits.size(), HexWidth(width), *hex,
                     [&](qsizetype start) { wrapped.Append(start); });
    return wrapped;
}

namespace {

// Whether characters[0, size) are all upper-case hex digits: a stretch at a time, each asked
// without a branch, so that the compiler asks many at once.
template <typename Unit>
bool AllHexDigits(const Unit* characters, qsizetype size) {
    constexpr qsizetype stretch = 4096;
    for (qsizetype at = 0; at < size; at += stretch) {
        const qsizetype end = std::min(size, at + stretch);
        Unit other = 0;
        for (qsizetype i = at; i < end; ++i) {
            const Unit c = characters[i];
            other |= static_cast<Unit>(static_cast<Unit>(c - u'0') > 9) &
                     static_cast<Unit>(static_cast<Unit>(c - u'A') > 5);
        }
        if (other != 0) return false;
    }
    return true;
}

}  // namespace

bool IsHex(QStringView text) {
    return AllHexDigits(text.utf16(), text.size());
}

bool IsHex(QByteArrayView text) {
    return AllHexDigits(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

qsizetype RewrapStart(QStringView text, qsizetype base, const WrappedText& lines,
                      qsizetype editStart) {
    const qsizetype line = lines.LineOf(std::max<qsizetype>(0, editStart - EditReach));
    const qsizetype start = lines.Start(std::max<qsizetype>(0, line - 2));
    return base + ParagraphStartAfter(text, editStart - base, start - base);
}

Rewrapped RewrapAfter(QStringView text, qsizetype base, const WrappedText& old,
                      const Reflow& reflow, double width, CharacterWidths& widths) {
    Rewrapped result{{}, old.LineCount(), false};
    // A line from here on starts where an old one did, and wraps as that one did: the text after
    // it is the same, and so is as much before it as the break rules look at.
    const auto rejoins = [&](qsizetype start, bool paragraphStart) {
        if (paragraphStart ? start <= reflow.rejoinAfter : start < reflow.rejoinAfter + EditReach) {
            return false;
        }
        const qsizetype line = old.LineOf(start - reflow.shift);
        if (old.Start(line) != start - reflow.shift) return false;
        result.oldLine = line;
        return true;
    };
    // Enough lines for now: the old lines after the last new one stay, but those of the edit.
    const auto enough = [&] {
        if (static_cast<qsizetype>(result.starts.size()) < reflow.lineLimit) return false;
        const qsizetype oldEditEnd = reflow.editEnd - reflow.shift;
        result.oldLine = old.LineOf(std::max(oldEditEnd, result.starts.back() - reflow.shift)) + 1;
        result.stopped = true;
        return true;
    };
    // Positions in `text` from here on, which start at `base`.
    BreakRules rules(text);
    qsizetype paragraphStart =
        ParagraphStartAfter(text, reflow.from - base, reflow.from - base - EditReach);
    for (qsizetype lineStart = reflow.from - base;;) {
        const qsizetype feed = text.indexOf(u'\n', lineStart);
        const qsizetype paragraphEnd = feed < 0 ? text.size() : feed;
        Line line{paragraphStart, paragraphEnd, lineStart};
        while ((line.start = LineEnd(text, line, width, widths, rules)) < paragraphEnd) {
            if (rejoins(base + line.start, false)) return result;
            result.starts.push_back(base + line.start);
            if (enough()) return result;
        }
        if (feed < 0) return result;
        paragraphStart = lineStart = feed + 1;
        if (rejoins(base + lineStart, true)) return result;
        result.starts.push_back(base + lineStart);
        if (enough()) return result;
    }
}

Extent MeasureExtent(QStringView text) {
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
