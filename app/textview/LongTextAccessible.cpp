/*
 * Answers a screen reader's questions about a LongTextView by asking the view each time, so no
 * text or offsets are cached here. Qt reaches it through the factory that Install registers and
 * through interface_cast, which exposes the text interface. The calls for the text at, before and
 * after an offset all go through UnitAt, which finds a half-open range, and Unit, which cuts that
 * range out. The view counts in qsizetype and the interface in int, so offsets handed out are
 * capped at INT_MAX.
 */
#include "LongTextAccessible.h"

#include "LongTextView.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

namespace {

// Words and sentences are looked for this far on either side of an offset: a unit longer than
// that (a cipher text is one word of millions of digits) is read in pieces of this size.
constexpr qsizetype FinderReach = 4096;

QAccessibleInterface* Create(const QString& className, QObject* object) {
    // The widget test comes before the static_cast, which checks nothing itself. A null return
    // tells Qt that this factory has no interface for the object.
    if (className == QLatin1String("LongTextView") && object->isWidgetType())
        return new LongTextAccessible(static_cast<LongTextView*>(object));
    return nullptr;
}

// An offset a screen reader gives, where -1 stands for the end of the text.
qsizetype OffsetIn(int offset, qsizetype size) {
    // With 10 characters, -1 and 25 both give 10.
    return offset < 0 ? size : std::min<qsizetype>(offset, size);
}

// Caps instead of letting the cast wrap to a negative offset in a text longer than INT_MAX.
int AsInt(qsizetype value) {
    return static_cast<int>(std::min<qsizetype>(value, INT_MAX));
}

// The unit of `type` around `offset`, within FinderReach of it.
std::pair<qsizetype, qsizetype> FinderUnit(const LongTextView& view, qsizetype offset,
                                           QTextBoundaryFinder::BoundaryType type) {
    // Only a window around the offset is copied and searched, so the cost does not grow with the
    // text. Offset 10000 of 20000 gives the window 5904 to 14096, in which the offset stands at
    // 4096. The finder counts from the window's start, hence the shift by `from` on the way in and
    // out.
    const qsizetype size = view.Length();
    qsizetype from = std::max<qsizetype>(0, offset - FinderReach);
    qsizetype to = std::min(size, offset + FinderReach);
    // A window's edge never splits a surrogate pair.
    if (from > 0 && view.At(from).isLowSurrogate()) --from;
    if (to < size && view.At(to).isLowSurrogate()) ++to;
    const QString window = view.Mid(from, to - from);
    QTextBoundaryFinder finder(type, window);
    finder.setPosition(offset - from);
    // An offset on a boundary starts its own unit. In "one two", offset 4 gives 4 to 7 at once,
    // while offset 5 first steps back to 4.
    qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    // toPreviousBoundary may have moved the finder, so it is put back before looking forward.
    finder.setPosition(offset - from);
    qsizetype end = finder.toNextBoundary();
    if (start < 0) start = 0;
    if (end < 0) end = to - from;
    return {from + start, from + end};
}

}  // namespace

LongTextAccessible::LongTextAccessible(LongTextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

void LongTextAccessible::Install() {
    // The initialiser of a function-local static runs once, even when two threads arrive together.
    static const bool installed = [] {
        QAccessible::installFactory(Create);
        return true;
    }();
    (void)installed;
}

LongTextView* LongTextAccessible::View() const {
    // The cast holds because the constructor takes nothing but a LongTextView.
    return static_cast<LongTextView*>(widget());
}

void* LongTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The explicit cast matters: the result is a void pointer, and the text interface is a second
    // base whose address differs from that of the object's first base.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LongTextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

void LongTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const LongTextView* view = View();
    // The view has one selection at most, so any other index, like an empty selection, reports 0
    // to 0.
    if (selectionIndex != 0 || view->Anchor() == view->Caret()) return;
    *startOffset = AsInt(view->SelectionStart());
    *endOffset = AsInt(view->SelectionEnd());
}

int LongTextAccessible::selectionCount() const {
    return View()->Anchor() == View()->Caret() ? 0 : 1;
}

void LongTextAccessible::addSelection(int startOffset, int endOffset) {
    // There is no second selection to add, so the new range replaces the current one.
    setSelection(0, startOffset, endOffset);
}

void LongTextAccessible::removeSelection(int selectionIndex) {
    // Collapses the selection onto the caret, which stays where it is; the text is not touched.
    if (selectionIndex == 0) View()->SetSelection(View()->Caret(), View()->Caret());
}

void LongTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // The start becomes the anchor and the end the caret.
    if (selectionIndex == 0) View()->SetSelection(startOffset, endOffset);
}

int LongTextAccessible::cursorPosition() const {
    return AsInt(View()->Caret());
}

void LongTextAccessible::setCursorPosition(int position) {
    View()->SetSelection(position, position);
}

QString LongTextAccessible::text(int startOffset, int endOffset) const {
    const LongTextView* view = View();
    const qsizetype size = view->Length();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, size);
    // A negative end means the end of the text, and an end before the start is raised to it. With
    // 10 characters, (4, -1) reads 4 to 10 and (4, 2) reads nothing.
    const qsizetype end = endOffset < 0 ? size : std::clamp<qsizetype>(endOffset, start, size);
    return view->Mid(start, end - start);
}

std::pair<qsizetype, qsizetype> LongTextAccessible::UnitAt(
    qsizetype offset, QAccessible::TextBoundaryType boundaryType) const {
    const LongTextView* view = View();
    const qsizetype size = view->Length();
    const auto found = [&](QTextBoundaryFinder::BoundaryType type) {
        // At the end of the text there is no character to look around, so the unit is empty and
        // lies at the end.
        return offset < size ? FinderUnit(*view, offset, type) : std::pair(size, size);
    };
    switch (boundaryType) {
    case QAccessible::CharBoundary: return found(QTextBoundaryFinder::Grapheme);
    case QAccessible::WordBoundary: return found(QTextBoundaryFinder::Word);
    case QAccessible::SentenceBoundary: return found(QTextBoundaryFinder::Sentence);
    case QAccessible::LineBoundary: {
        // The line as the view wraps it, with its line feed; the caret at the end is on the last.
        const WrappedText& lines = view->Lines();
        const qsizetype line = lines.LineOf(offset);
        const qsizetype end = line + 1 < lines.LineCount() ? lines.Start(line + 1) : size;
        return {lines.Start(line), end};
    }
    case QAccessible::ParagraphBoundary: {
        // In "ab\ncd", offset 4 gives 3 to 5 and offset 1 gives 0 to 3: the line feed belongs to
        // the paragraph it ends. With no feed before the offset, the -1 plus 1 gives 0.
        const qsizetype start = view->LastIndexOfFeed(offset) + 1;
        const qsizetype feed = offset < size ? view->IndexOfFeed(offset) : -1;
        return {start, feed < 0 ? size : feed + 1};
    }
    case QAccessible::NoBoundary: return {0, size};
    }
    return {offset, offset};
}

QString LongTextAccessible::Unit(std::pair<qsizetype, qsizetype> unit, int* startOffset,
                                 int* endOffset) const {
    *startOffset = AsInt(unit.first);
    *endOffset = AsInt(unit.second);
    // Cuts with the uncapped range; only the reported offsets are capped.
    return View()->Mid(unit.first, unit.second - unit.first);
}

QString LongTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    const qsizetype size = View()->Length();
    const qsizetype at = OffsetIn(offset, size);
    return Unit(UnitAt(at, boundaryType), startOffset, endOffset);
}

QString LongTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    const qsizetype size = View()->Length();
    const qsizetype at = OffsetIn(offset, size);
    // The unit before is the one that holds the character just ahead of this unit's start. In "one
    // two", the word at 4 starts at 4, so 3 is looked up and gives the space, 3 to 4.
    const qsizetype start = UnitAt(at, boundaryType).first;
    // Nothing precedes the first unit, and NoBoundary makes the whole text one unit; both report
    // -1 for the offsets.
    if (start == 0 || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return Unit(UnitAt(start - 1, boundaryType), startOffset, endOffset);
}

QString LongTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    const qsizetype size = View()->Length();
    const qsizetype at = OffsetIn(offset, size);
    // Units are half-open, so the end of this one is an offset inside the next.
    const qsizetype end = UnitAt(at, boundaryType).second;
    if (end >= size || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return Unit(UnitAt(end, boundaryType), startOffset, endOffset);
}

int LongTextAccessible::characterCount() const {
    return AsInt(View()->Length());
}

QRect LongTextAccessible::characterRect(int offset) const {
    const LongTextView* view = View();
    // The end of the text is a valid caret offset but has no character, and CharacterRect must not
    // be asked for one.
    if (offset < 0 || offset >= view->Length()) return QRect();
    const QRect rect = view->CharacterRect(offset).toAlignedRect();
    // The view measures in viewport coordinates, while the interface wants the screen's.
    return QRect(view->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int LongTextAccessible::offsetAtPoint(const QPoint& point) const {
    const LongTextView* view = View();
    const QPoint local = view->viewport()->mapFromGlobal(point);
    if (!view->viewport()->rect().contains(local)) return -1;
    return AsInt(view->PositionAt(local));
}

void LongTextAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    // Brings just the start of the range into sight; ScrollToShow clamps it.
    View()->ScrollToShow(startIndex);
}

// The text has no formatting of its own: one run without attributes.
QString LongTextAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}
