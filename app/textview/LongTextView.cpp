/*
 * Shows and edits one plain string as wrapped lines, without a QTextDocument behind the display.
 * Key, mouse and input method events end either in a caret move or in Replace, which records an
 * undo step and calls Splice; Undo and Redo call Splice too. Splice changes text_, rewraps it into
 * lines_, sets the selection and shows the caret. Geometry is worked out from lines_ and widths_
 * by walking along one line, so lines_ must match text_ before a caret is placed or painted.
 * Offsets count UTF-16 units, and the scroll bar counts wrapped lines.
 */
#include "LongTextView.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// What Qt's plain-text editor keeps around its text and between its tab stops.
constexpr double Margin = 4;
constexpr double TabStop = 80;
constexpr double CaretWidth = 1;

// A menu entry's text as Qt's own text editor translates it.
QString EditorText(const char* text) {
    // The caption is the key of the lookup, so it must be spelt exactly as Qt spells it, ampersand
    // included; one that is not found comes back untranslated.
    return QCoreApplication::translate("QWidgetTextControl", text);
}

}  // namespace

LongTextView::LongTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    // Without this attribute Qt sends the widget no input method events.
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // One step of the scroll bar is one wrapped line, so its value is the index of the top line.
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    widths_ = std::make_unique<CharacterWidths>(font(), TabStop);
}

LongTextView::~LongTextView() = default;

void LongTextView::SetText(QString newText, qsizetype caret) {
    // The old text is kept just long enough to tell screen readers what was replaced.
    const QString old = std::exchange(text_, std::move(newText));
    TellScreenReaders(0, old, text_);
    // The offsets in the undo steps refer to the old text, so they cannot outlive it.
    done_.clear();
    undone_.clear();
    Rewrap();
    anchor_ = position_ = std::clamp<qsizetype>(caret, 0, text_.size());
    // Starting from the top, ShowCaret then scrolls no further than the caret needs, so a caret on
    // the first screen leaves the view at the top.
    verticalScrollBar()->setValue(0);
    ShowCaret();
}

// The anchor is the end that stays put and the position is the caret; the anchor may lie after the
// caret. Both are clamped, so callers may pass offsets outside the text.
void LongTextView::SetSelection(qsizetype newAnchor, qsizetype newPosition) {
    anchor_ = std::clamp<qsizetype>(newAnchor, 0, text_.size());
    position_ = std::clamp<qsizetype>(newPosition, 0, text_.size());
    ShowCaret();
}

QString LongTextView::SelectedText() const {
    return text_.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

void LongTextView::Insert(const QString& inserted) {
    // With nothing selected both ends are the caret, and this is a plain insertion.
    Replace(SelectionStart(), SelectionEnd(), inserted);
}

// As wide as Qt's editor lays its lines out: the caret at the end of a full line stands in the
// margin.
double LongTextView::WrapWidth() const {
    // The margin comes off both sides: a viewport 600 wide wraps at 592.
    return viewport()->width() - 2 * Margin;
}

// Wraps the whole text again, so it has to run after a change of text, font or width. The anchor
// and the position are not adjusted here; whoever changes the text sets them.
void LongTextView::Rewrap() {
    // Remembered so that the resize and show events can tell whether the lines still fit.
    wrappedWidth_ = WrapWidth();
    lines_ = Wrap(text_, wrappedWidth_, *widths_);
    UpdateScrollRange();
    viewport()->update();
}

void LongTextView::OfferBackWhenSmall() {
    // The length test comes first, so that a large text is not measured on each edit.
    if (text_.size() < LargeTextLength && !NeedsLongTextView(text_.size(), MeasureExtent(text_)))
        emit FitsQtsEditor();
}

// Every edit goes through here, as one undo step: the caret lands after the new text, and the step
// joins the previous one when it continues typing there.
void LongTextView::Replace(qsizetype from, qsizetype to, const QString& with) {
    // Holds both the old and the new text, which lets the same step be undone and redone.
    Edit edit{from, text_.mid(from, to - from), with};
    const QString removed = edit.removed;  // shared with the undo step, not copied
    Edit* last = done_.empty() ? nullptr : &done_.back();
    // Joins when both steps only insert, this one is a single unit and it lands right where the
    // last one ended. After "ab" inserted at 5, a "c" at 7 makes that step "abc"; a "c" anywhere
    // else starts a new one.
    if (last && edit.removed.isEmpty() && last->removed.isEmpty() && with.size() == 1 &&
        last->from + last->inserted.size() == from) {
        last->inserted += with;
    } else {
        done_.push_back(std::move(edit));
    }
    // The undone steps refer to a text that this edit has changed, so they can no longer be
    // redone.
    undone_.clear();
    const qsizetype caret = from + with.size();
    Splice(from, removed, with, caret, caret);
}

void LongTextView::Undo() {
    if (done_.empty()) return;
    // The step changes stacks before Splice runs, since Splice may end with both stacks emptied.
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    const Edit& edit = undone_.back();
    // Swaps the step's two texts and selects what comes back: "abc" restored at 10 is selected
    // from 10 to 13.
    Splice(edit.from, edit.inserted, edit.removed, edit.from, edit.from + edit.removed.size());
}

void LongTextView::Redo() {
    if (undone_.empty()) return;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    const Edit& edit = done_.back();
    // The caret goes after the text put back, with nothing selected, as it did after the edit
    // itself.
    const qsizetype caret = edit.from + edit.inserted.size();
    Splice(edit.from, edit.removed, edit.inserted, caret, caret);
}

// Puts `inserted` in place of `removed`, which stands at `from`, selects from newAnchor to
// newPosition and shows it. Its arguments are not read once the area may have taken the text
// back (OfferBackWhenSmall), which empties the view and its undo steps.
void LongTextView::Splice(qsizetype from, const QString& removed, const QString& inserted,
                          qsizetype newAnchor, qsizetype newPosition) {
    text_.replace(from, removed.size(), inserted);
    TellScreenReaders(from, removed, inserted);
    // ShowCaret looks the caret's line up in lines_, so the wrapping has to come first.
    Rewrap();
    anchor_ = newAnchor;
    position_ = newPosition;
    ShowCaret();
    OfferBackWhenSmall();
}

void LongTextView::Copy() const {
    // With nothing selected the clipboard keeps what it has.
    if (anchor_ != position_) QGuiApplication::clipboard()->setText(SelectedText());
}

void LongTextView::Cut() {
    Copy();
    DeleteSelection();
}

void LongTextView::Paste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    // An empty clipboard leaves the selection alone; inserting an empty string would delete it.
    if (!pasted.isEmpty()) Insert(PlainTextForm(pasted));
}

void LongTextView::DeleteSelection() {
    // The test keeps an undo step that does nothing off the stack.
    if (anchor_ != position_) Replace(SelectionStart(), SelectionEnd(), QString());
}

void LongTextView::MoveCaret(qsizetype to, bool select) {
    // Target may give -1 or one past the end, and the clamp brings it back into the text.
    position_ = std::clamp<qsizetype>(to, 0, text_.size());
    if (!select) anchor_ = position_;
    ShowCaret();
}

// Finds where a move would put the caret, without moving it.
qsizetype LongTextView::Target(Move move) const {
    const qsizetype line = lines_.LineOf(position_);
    const auto onLine = [&](qsizetype target) {
        // Lets a page move near either end stop on the first or last line.
        target = std::clamp<qsizetype>(target, 0, lines_.LineCount() - 1);
        const double y =
            Margin +
            (static_cast<double>(target - verticalScrollBar()->value()) + 0.5) * LineHeight();
        return PositionAt(QPointF(XOf(position_) + 0.5, y).toPoint());
    };
    switch (move) {
    case Move::PreviousCharacter:
        // A surrogate pair is one character in two units, and the caret must not stop between
        // them.
        if (position_ >= 2 && text_.at(position_ - 1).isLowSurrogate() &&
            text_.at(position_ - 2).isHighSurrogate())
            return position_ - 2;
        return position_ - 1;
    case Move::NextCharacter:
        if (position_ + 1 < text_.size() && text_.at(position_).isHighSurrogate() &&
            text_.at(position_ + 1).isLowSurrogate())
            return position_ + 2;
        return position_ + 1;
    // From the first line a move up goes to the start of the text, and from the last line a move
    // down goes to its end.
    case Move::PreviousLine: return line == 0 ? 0 : onLine(line - 1);
    case Move::NextLine: return line + 1 == lines_.LineCount() ? text_.size() : onLine(line + 1);
    case Move::StartOfLine: return lines_.starts[line];
    case Move::EndOfLine: return lines_.End(text_, line);
    case Move::PreviousPage: return onLine(line - VisibleLines());
    case Move::NextPage: return onLine(line + VisibleLines());
    case Move::StartOfText: return 0;
    case Move::EndOfText: return text_.size();
    }
    return position_;
}

qsizetype LongTextView::VisibleLines() const {
    return std::max<qsizetype>(
        1, static_cast<qsizetype>((viewport()->height() - Margin) / LineHeight()));
}

void LongTextView::UpdateScrollRange() {
    const qsizetype visible = VisibleLines();
    // The highest value puts the last line at the bottom: 1000 lines with 40 visible scroll from 0
    // to 960. A text that fits gives 0.
    const qsizetype last = std::max<qsizetype>(0, lines_.LineCount() - visible);
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<qsizetype>(last, INT_MAX)));
    verticalScrollBar()->setPageStep(static_cast<int>(visible));
}

void LongTextView::ScrollToShow(qsizetype at) {
    const qsizetype line = lines_.LineOf(std::clamp<qsizetype>(at, 0, text_.size()));
    const qsizetype top = verticalScrollBar()->value();
    if (line < top) {
        verticalScrollBar()->setValue(static_cast<int>(line));
    } else if (line >= top + VisibleLines()) {
        verticalScrollBar()->setValue(static_cast<int>(line - VisibleLines() + 1));
    }
}

// Scrolls the caret's line into sight, redraws and tells the input method and screen readers.
void LongTextView::ShowCaret() {
    ScrollToShow(position_);
    viewport()->update();
    // Tells the input method that these values are out of date; it reads the new ones through
    // inputMethodQuery.
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImSurroundingText |
                                           Qt::ImCursorPosition | Qt::ImAnchorPosition);
    QAccessibleTextCursorEvent caret(this, static_cast<int>(position_));
    QAccessible::updateAccessibility(&caret);
    // Sent for an empty selection too, with equal ends, so a reader learns that an earlier
    // selection is gone.
    QAccessibleTextSelectionEvent selection(this, static_cast<int>(SelectionStart()),
                                            static_cast<int>(SelectionEnd()));
    selection.setCursorPosition(static_cast<int>(position_));
    QAccessible::updateAccessibility(&selection);
}

// Sends the one event that fits: insertion, removal, or replacement when neither text is empty.
// Both callers have already changed text_ by then.
void LongTextView::TellScreenReaders(qsizetype from, const QString& removed,
                                     const QString& inserted) {
    const int at = static_cast<int>(from);
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(this, at, inserted);
        QAccessible::updateAccessibility(&event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, at, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, at, removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

double LongTextView::LineHeight() const {
    return QFontMetricsF(font()).lineSpacing();
}

// The x of the caret at `position` on its line, in viewport coordinates.
double LongTextView::XOf(qsizetype at) const {
    const qsizetype line = lines_.LineOf(at);
    double x = 0;
    // Walks from the start of the line because an advance can depend on the x where it begins, as
    // a tab's does. Advance reports in `units` how many UTF-16 units it covered.
    for (qsizetype i = lines_.starts[line]; i < at;) {
        int units = 1;
        x += widths_->Advance(text_, i, x, units);
        i += units;
    }
    return Margin + x;
}

// `at` must be below the length of the text, since the character there is measured.
QRectF LongTextView::CharacterRect(qsizetype at) const {
    const QRectF caret = CaretRect(at);
    int units = 1;
    // Advances are measured from the left edge of the text, so the margin comes off first.
    const double advance = widths_->Advance(text_, at, caret.x() - Margin, units);
    return {caret.x(), caret.y(), advance, caret.height()};
}

QRectF LongTextView::CaretRect(qsizetype at) const {
    const qsizetype line = lines_.LineOf(at);
    const double y =
        Margin + static_cast<double>(line - verticalScrollBar()->value()) * LineHeight();
    return {XOf(at), y, CaretWidth, LineHeight()};
}

// The caret position nearest to a point of the viewport.
qsizetype LongTextView::PositionAt(QPoint point) const {
    const qsizetype row = static_cast<qsizetype>(std::floor((point.y() - Margin) / LineHeight()));
    const qsizetype line =
        std::clamp<qsizetype>(verticalScrollBar()->value() + row, 0, lines_.LineCount() - 1);
    const qsizetype end = lines_.End(text_, line);
    double x = Margin;
    for (qsizetype i = lines_.starts[line]; i < end;) {
        int units = 1;
        const double advance = widths_->Advance(text_, i, x - Margin, units);
        // The left half of a character gives the offset before it and the right half the one
        // after. A character from 10 to 18 changes over at 14.
        if (point.x() < x + advance / 2) return i;
        x += advance;
        i += units;
    }
    // A point to the right of the text belongs to the end of its line.
    return end;
}

void LongTextView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette colours = palette();
    const double lineHeight = LineHeight();
    const double ascent = QFontMetricsF(font()).ascent();
    const qsizetype selectionStart = SelectionStart();
    const qsizetype selectionEnd = SelectionEnd();
    const qsizetype first = verticalScrollBar()->value();
    // VisibleLines rounds down, so one more line is painted for the part of a line at the bottom.
    const qsizetype last = std::min(lines_.LineCount(), first + VisibleLines() + 1);
    // An input method's text being composed stands in the line at the caret, as Qt's editor shows
    // it: underlined, with the rest of the line after it.
    const bool composing = hasFocus() && !preedit_.isEmpty();
    const qsizetype caretLine = lines_.LineOf(position_);
    const double preeditWidth = composing ? QFontMetricsF(font()).horizontalAdvance(preedit_) : 0;
    double y = Margin;
    for (qsizetype line = first; line < last; ++line, y += lineHeight) {
        const qsizetype end = lines_.End(text_, line);
        // Runs of characters drawn at the x their advances give; a run ends at a tab and where the
        // selection starts or ends.
        double x = 0;
        qsizetype runStart = lines_.starts[line];
        double runX = 0;
        // Draws the characters from runStart to runEnd between runX and the current x. It does not
        // start the next run; its callers set runStart and runX.
        const auto flush = [&](qsizetype runEnd) {
            if (runEnd <= runStart) return;
            // Runs break at both ends of the selection, so the first character speaks for the
            // whole run.
            const bool selected = runStart >= selectionStart && runStart < selectionEnd;
            if (selected) {
                painter.fillRect(QRectF(Margin + runX, y, x - runX, lineHeight),
                                 colours.brush(QPalette::Highlight));
            }
            painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter.drawText(QPointF(Margin + runX, y + ascent),
                             text_.mid(runStart, runEnd - runStart));
        };
        const auto composeAt = [&](qsizetype i) {
            // A wrapped line can end at the very offset where the next one starts; testing the
            // line as well keeps the composed text from being drawn on both.
            if (!composing || line != caretLine || i != position_) return;
            flush(i);
            painter.setPen(colours.color(QPalette::Text));
            painter.drawText(QPointF(Margin + x, y + ascent), preedit_);
            const double underline = y + lineHeight - 1;
            painter.drawLine(QPointF(Margin + x, underline),
                             QPointF(Margin + x + preeditWidth, underline));
            // Moves the rest of the line to the right. The new run starts at the same offset but
            // after the composed text.
            x += preeditWidth;
            runStart = i;
            runX = x;
        };
        for (qsizetype i = lines_.starts[line]; i < end;) {
            // Comes before the test for a new run: the caret is also an end of the selection, and
            // the flush there then finds an empty run.
            composeAt(i);
            if (i == selectionStart || i == selectionEnd || text_.at(i) == u'\t') {
                flush(i);
                runStart = i;
                runX = x;
            }
            int units = 1;
            x += widths_->Advance(text_, i, x, units);
            i += units;
            // A tab is not drawn as text, only filled when it is selected. The flush before it put
            // runX at its left edge, and x is now its right edge.
            if (text_.at(i - 1) == u'\t') {
                if (i - 1 >= selectionStart && i - 1 < selectionEnd) {
                    painter.fillRect(QRectF(Margin + runX, y, x - runX, lineHeight),
                                     colours.brush(QPalette::Highlight));
                }
                runStart = i;
                runX = x;
            }
        }
        // The loop stops short of `end`, so a caret at the end of the line is handled here.
        composeAt(end);
        flush(end);
    }
    if (hasFocus()) {
        // The caret stands after the text being composed, not before it.
        painter.fillRect(CaretRect(position_).translated(preeditWidth, 0),
                         colours.color(QPalette::Text));
    }
}

// A view that was hidden learns its width when shown.
void LongTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (WrapWidth() != wrappedWidth_) Rewrap();
}

void LongTextView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (WrapWidth() != wrappedWidth_) Rewrap();
}

void LongTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Rewrap measures with widths_, so the widths of the new font must be in place first.
        widths_ = std::make_unique<CharacterWidths>(font(), TabStop);
        Rewrap();
    }
}

void LongTextView::keyPressEvent(QKeyEvent* event) {
    struct Motion {
        QKeySequence::StandardKey key;
        Move move;
        bool select;
    };
    // Each movement appears twice, once moving the caret and once extending the selection.
    // Matching standard keys leaves the actual key combinations to the platform.
    static const Motion motions[] = {
        {QKeySequence::MoveToPreviousChar, Move::PreviousCharacter, false},
        {QKeySequence::MoveToNextChar, Move::NextCharacter, false},
        {QKeySequence::MoveToPreviousLine, Move::PreviousLine, false},
        {QKeySequence::MoveToNextLine, Move::NextLine, false},
        {QKeySequence::MoveToStartOfLine, Move::StartOfLine, false},
        {QKeySequence::MoveToEndOfLine, Move::EndOfLine, false},
        {QKeySequence::MoveToPreviousPage, Move::PreviousPage, false},
        {QKeySequence::MoveToNextPage, Move::NextPage, false},
        {QKeySequence::MoveToStartOfDocument, Move::StartOfText, false},
        {QKeySequence::MoveToEndOfDocument, Move::EndOfText, false},
        {QKeySequence::SelectPreviousChar, Move::PreviousCharacter, true},
        {QKeySequence::SelectNextChar, Move::NextCharacter, true},
        {QKeySequence::SelectPreviousLine, Move::PreviousLine, true},
        {QKeySequence::SelectNextLine, Move::NextLine, true},
        {QKeySequence::SelectStartOfLine, Move::StartOfLine, true},
        {QKeySequence::SelectEndOfLine, Move::EndOfLine, true},
        {QKeySequence::SelectPreviousPage, Move::PreviousPage, true},
        {QKeySequence::SelectNextPage, Move::NextPage, true},
        {QKeySequence::SelectStartOfDocument, Move::StartOfText, true},
        {QKeySequence::SelectEndOfDocument, Move::EndOfText, true},
    };
    for (const Motion& motion : motions) {
        if (event->matches(motion.key)) {
            MoveCaret(Target(motion.move), motion.select);
            return;
        }
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SetSelection(0, text_.size());
    } else if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else if (event->matches(QKeySequence::Cut)) {
        Cut();
    } else if (event->matches(QKeySequence::Paste)) {
        Paste();
    } else if (event->matches(QKeySequence::Undo)) {
        Undo();
    } else if (event->matches(QKeySequence::Redo)) {
        Redo();
    } else if (event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Delete)) {
        if (anchor_ == position_) {
            // With nothing selected, the caret alone moves by one character, and the gap to the
            // anchor becomes the selection to delete. Backspace at 5 deletes 4 to 5; at 0 the
            // target -1 is clamped to 0 and nothing is deleted.
            position_ = Target(event->key() == Qt::Key_Backspace ? Move::PreviousCharacter
                                                                 : Move::NextCharacter);
            position_ = std::clamp<qsizetype>(position_, 0, text_.size());
        }
        DeleteSelection();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Handled ahead of typed text, because the key's own text is a carriage return, which the
        // test below does not accept.
        Insert(QString(u'\n'));
    } else if (const QString typed = event->text();
               !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) {
                   // Half of a surrogate pair is not printable by itself, so it is let through by
                   // name. Other control characters are refused.
                   return c.isPrint() || c.isSurrogate() || c == u'\t';
               })) {
        Insert(PlainTextForm(typed));
    } else {
        // Lets the event go on to the parent widget.
        event->ignore();
    }
}

void LongTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Shift leaves the anchor in place, so the click extends the selection.
    MoveCaret(PositionAt(event->position().toPoint()),
              (event->modifiers() & Qt::ShiftModifier) != 0);
}

void LongTextView::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) == 0) return;
    // The anchor stays where the press put it.
    MoveCaret(PositionAt(event->position().toPoint()), true);
}

// Selects the word, the run of letters and digits, under the pointer.
void LongTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const auto inWord = [this](qsizetype i) { return text_.at(i).isLetterOrNumber(); };
    // Grows both ways from the caret position nearest the pointer. In "ab, cd", offset 2 selects
    // "ab", while offset 3, between the comma and the space, selects nothing.
    qsizetype start = PositionAt(event->position().toPoint());
    qsizetype end = start;
    while (start > 0 && inWord(start - 1)) --start;
    while (end < text_.size() && inWord(end)) ++end;
    SetSelection(start, end);
}

// The view is the menu's parent. Which entries are enabled is settled here and not updated later,
// so a new menu is made each time one is needed.
QMenu* LongTextView::CreateContextMenu() {
    auto* menu = new QMenu(this);
    const bool selected = anchor_ != position_;
    const auto add = [&](const char* caption, const QKeySequence& keys, bool enabled, auto action) {
        QAction* entry = menu->addAction(EditorText(caption), this, action);
        entry->setShortcut(keys);
        entry->setEnabled(enabled);
    };
    add("&Undo", QKeySequence::Undo, !done_.empty(), [this] { Undo(); });
    add("&Redo", QKeySequence::Redo, !undone_.empty(), [this] { Redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, selected, [this] { Cut(); });
    add("&Copy", QKeySequence::Copy, selected, [this] { Copy(); });
    add("&Paste", QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { Paste(); });
    add("Delete", QKeySequence(), selected, [this] { DeleteSelection(); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, !text_.isEmpty(),
        [this] { SetSelection(0, text_.size()); });
    return menu;
}

void LongTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    // popup returns at once, so the menu has to delete itself; otherwise each one would stay until
    // the view is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void LongTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The caret and composed text are painted only while the view has the focus, so gaining or
    // losing it needs a repaint.
    viewport()->update();
}

void LongTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void LongTextView::inputMethodEvent(QInputMethodEvent* event) {
    // Text being composed is kept out of text_ and the undo steps until it is committed. It is
    // stored before the insertion, so the repaint that follows shows the new state.
    preedit_ = event->preeditString();
    if (!event->commitString().isEmpty()) {
        Insert(PlainTextForm(event->commitString()));
    } else {
        viewport()->update();
    }
}

QVariant LongTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const qsizetype line = lines_.LineOf(position_);
    // The input method is given just the caret's wrapped line as the surrounding text, so the
    // positions reported below count from the start of that line.
    const qsizetype lineStart = lines_.starts[line];
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle:
        // CaretRect counts from the viewport, while Qt expects the rectangle in the widget's own
        // coordinates.
        return CaretRect(position_).translated(viewport()->pos()).toAlignedRect();
    case Qt::ImSurroundingText: return text_.mid(lineStart, lines_.End(text_, line) - lineStart);
    case Qt::ImCursorPosition: return static_cast<int>(position_ - lineStart);
    case Qt::ImAnchorPosition:
        // The anchor may be on another line. With the line at 100 to 150, an anchor at 20 is
        // reported as 0 and one at 400 as 50.
        return static_cast<int>(std::clamp(anchor_, lineStart, lines_.End(text_, line)) -
                                lineStart);
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

QString PlainTextForm(const QString& text) {
    const bool changed = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\r' || c == QChar::Nbsp || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
    });
    // Spares text with none of these characters the cost of building a document.
    if (!changed) return text;
    QTextDocument document;
    // The round trip gives the form Qt's own editor would return: "a\r\nb" comes back as "a\nb",
    // and a no-break space as an ordinary one.
    document.setPlainText(text);
    return document.toPlainText();
}
