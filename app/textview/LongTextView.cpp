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
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// How many lines of a long paragraph after an edit are wrapped at a time while the window is idle.
constexpr qsizetype WrapLaterLines = 1 << 14;

// What Qt's plain-text editor keeps around its text and between its tab stops.
constexpr double Margin = 4;
constexpr double TabStop = 80;
constexpr double CaretWidth = 1;

// A menu entry's text as Qt's own text editor translates it.
QString EditorText(const char* text) {
    return QCoreApplication::translate("QWidgetTextControl", text);
}

}  // namespace

LongTextView::LongTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    widths_ = std::make_unique<CharacterWidths>(font(), TabStop);
}

LongTextView::~LongTextView() = default;

QString LongTextView::Text() const {
    if (!hexDigits_.isNull()) return QString::fromLatin1(hexDigits_);
    CloseGap();
    return text_;
}

void LongTextView::SetText(QString newText, qsizetype caret) {
    const QString old = QAccessible::isActive() ? Text() : QString();
    hexDigits_ = QByteArray();
    text_ = std::move(newText);
    gapStart_ = text_.size();
    gapLength_ = 0;
    Restart(old, caret);
}

void LongTextView::SetHexText(QByteArray digits, qsizetype caret) {
    const QString old = QAccessible::isActive() ? Text() : QString();
    text_ = QString();
    gapStart_ = gapLength_ = 0;
    hexDigits_ = digits.isNull() ? QByteArray("") : std::move(digits);
    Restart(old, caret);
}

// Screen readers hear of the new text only when one listens: a cipher text has no UTF-16 form
// until it is asked for.
void LongTextView::Restart(const QString& old, qsizetype caret) {
    if (QAccessible::isActive()) TellScreenReaders(0, old, Text());
    done_.clear();
    undone_.clear();
    Rewrap();
    anchor_ = position_ = std::clamp<qsizetype>(caret, 0, Length());
    verticalScrollBar()->setValue(0);
    ShowCaret();
}

QString LongTextView::Mid(qsizetype from, qsizetype length) const {
    if (!hexDigits_.isNull()) return QString::fromLatin1(hexDigits_.mid(from, length));
    from = std::clamp<qsizetype>(from, 0, Length());
    length = std::clamp<qsizetype>(length, 0, Length() - from);
    if (from + length <= gapStart_) return text_.mid(from, length);
    if (from >= gapStart_) return text_.mid(from + gapLength_, length);
    QString both = text_.mid(from, gapStart_ - from);
    both += QStringView(text_).mid(gapStart_ + gapLength_, from + length - gapStart_);
    return both;
}

qsizetype LongTextView::IndexOfFeed(qsizetype from) const {
    if (!hexDigits_.isNull()) return -1;
    if (from < gapStart_) {
        const qsizetype feed = QStringView(text_).first(gapStart_).indexOf(u'\n', from);
        if (feed >= 0) return feed;
        from = gapStart_;
    }
    const qsizetype feed = text_.indexOf(u'\n', from + gapLength_);
    return feed < 0 ? -1 : feed - gapLength_;
}

qsizetype LongTextView::LastIndexOfFeed(qsizetype before) const {
    if (!hexDigits_.isNull()) return -1;
    if (before > gapStart_) {
        const qsizetype feed = QStringView(text_)
                                   .sliced(gapStart_ + gapLength_, before - gapStart_)
                                   .lastIndexOf(u'\n');
        if (feed >= 0) return gapStart_ + feed;
        before = gapStart_;
    }
    return QStringView(text_).first(before).lastIndexOf(u'\n');
}

void LongTextView::Widen() {
    if (hexDigits_.isNull()) return;
    text_ = QString::fromLatin1(hexDigits_);
    gapStart_ = text_.size();
    gapLength_ = 0;
    hexDigits_ = QByteArray();
}

void LongTextView::MoveGap(qsizetype to) const {
    if (to == gapStart_) return;
    QChar* characters = text_.data();
    if (to < gapStart_) {
        std::memmove(characters + to + gapLength_, characters + to,
                     static_cast<std::size_t>(gapStart_ - to) * sizeof(QChar));
    } else {
        std::memmove(characters + gapStart_, characters + gapStart_ + gapLength_,
                     static_cast<std::size_t>(to - gapStart_) * sizeof(QChar));
    }
    gapStart_ = to;
}

void LongTextView::CloseGap() const {
    if (gapLength_ == 0) return;
    MoveGap(Length());
    text_.truncate(gapStart_);
    gapLength_ = 0;
}

void LongTextView::EditInGap(qsizetype from, qsizetype removed, const QString& inserted) {
    const qsizetype paragraphStart = LastIndexOfFeed(from) + 1;
    const qsizetype growth = inserted.size() - removed;
    if (growth > gapLength_ || !text_.isDetached()) {
        // A text of its own, made in one copy, with room for this edit and much typing after it.
        const qsizetype length = Length();
        const qsizetype gap = std::max<qsizetype>(growth, 0) + 4096 + length / 64;
        QString made(length + gap, Qt::Uninitialized);
        const auto copy = [&](qsizetype start, qsizetype end, QChar* into) {
            const qsizetype split = std::clamp(gapStart_, start, end);
            std::copy(text_.constData() + start, text_.constData() + split, into);
            std::copy(text_.constData() + split + gapLength_, text_.constData() + end + gapLength_,
                      into + (split - start));
        };
        copy(0, paragraphStart, made.data());
        copy(paragraphStart, length, made.data() + paragraphStart + gap);
        text_ = std::move(made);
        gapStart_ = paragraphStart;
        gapLength_ = gap;
    } else {
        MoveGap(paragraphStart);
    }
    // What stands before the edit in its paragraph moves into the gap or out of it, and the
    // inserted characters follow it.
    QChar* characters = text_.data();
    const qsizetype head = from - gapStart_;
    const qsizetype headFrom = gapStart_ + gapLength_;
    std::memmove(characters + headFrom - growth, characters + headFrom,
                 static_cast<std::size_t>(head) * sizeof(QChar));
    std::copy(inserted.begin(), inserted.end(), characters + headFrom - growth + head);
    gapLength_ -= growth;
}

void LongTextView::SetSelection(qsizetype newAnchor, qsizetype newPosition) {
    anchor_ = std::clamp<qsizetype>(newAnchor, 0, Length());
    position_ = std::clamp<qsizetype>(newPosition, 0, Length());
    ShowCaret();
}

QString LongTextView::SelectedText() const {
    return Mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

void LongTextView::Insert(const QString& inserted) {
    Replace(SelectionStart(), SelectionEnd(), inserted);
}

// As wide as Qt's editor lays its lines out: the caret at the end of a full line stands in the
// margin.
double LongTextView::WrapWidth() const {
    return viewport()->width() - 2 * Margin;
}

void LongTextView::Rewrap() {
    wrappedWidth_ = WrapWidth();
    wrapLaterFrom_ = -1;
    CloseGap();
    lines_ = hexDigits_.isNull() ? Wrap(text_, wrappedWidth_, *widths_)
                                 : WrapHex(hexDigits_, wrappedWidth_, *widths_);
    UpdateScrollRange();
    viewport()->update();
}

std::optional<std::pair<qsizetype, qsizetype>> LongTextView::RewrapEdit(qsizetype from,
                                                                        qsizetype removed,
                                                                        qsizetype inserted) {
    if (WrapWidth() != wrappedWidth_) {
        Rewrap();
        return std::nullopt;
    }
    const qsizetype shift = inserted - removed;
    // Wraps the text as it was before the edit back to where a line starts that the edit cannot
    // have changed; the characters before `from` are as they were. Lines still to be wrapped
    // after an earlier edit follow this one, which lies before them (Splice), and move with it.
    const auto [after, base] = TextFrom(from);
    const qsizetype restart = RewrapStart(after, base, lines_, from);
    const bool waiting = wrapLaterFrom_ >= 0;
    const qsizetype editEnd = from + inserted;
    const qsizetype rejoinAfter = waiting ? std::max(editEnd, wrapLaterRejoin_ + shift) : editEnd;
    const Rewrapped rewrapped =
        RewrapAfter(after, base, lines_, {restart, editEnd, rejoinAfter, shift, LinesAtOnce()},
                    wrappedWidth_, *widths_);
    const qsizetype restartLine = lines_.LineOf(restart);
    const qsizetype lineCount = lines_.LineCount();
    lines_.Replace(restartLine + 1, rewrapped.oldLine, rewrapped.starts, shift);
    // The old lines still to be wrapped are those of a text before the earlier edits: new lines
    // may meet them again only after those edits, and after the new lines wrapped since then.
    if (rewrapped.stopped) {
        WrapLater(rewrapped.starts.back(),
                  waiting ? std::max(rejoinAfter, wrapLaterFrom_ + shift) : rejoinAfter);
    } else if (waiting) {
        const qsizetype rejoined =
            restartLine + 1 + static_cast<qsizetype>(rewrapped.starts.size());
        const qsizetype at = rejoined < lines_.LineCount() ? lines_.Start(rejoined) : Length();
        if (at <= wrapLaterFrom_ + shift) {
            WrapLater(wrapLaterFrom_ + shift, rejoinAfter);
        } else {
            wrapLaterFrom_ = -1;
        }
    }
    UpdateScrollRange();
    // The lines after the rewrapped ones look as they did unless they moved up or down.
    const qsizetype changedEnd =
        lines_.LineCount() == lineCount
            ? restartLine + 1 + static_cast<qsizetype>(rewrapped.starts.size())
            : lines_.LineCount();
    return std::pair(restartLine, changedEnd);
}

std::pair<QStringView, qsizetype> LongTextView::TextFrom(qsizetype at) const {
    if (gapLength_ == 0 || at < gapStart_) {
        CloseGap();
        return {QStringView(text_), 0};
    }
    return {QStringView(text_).sliced(gapStart_ + gapLength_), gapStart_};
}

qsizetype LongTextView::LinesAtOnce() const {
    return VisibleLines() + 64;
}

void LongTextView::WrapLater(qsizetype from, qsizetype rejoinAfter) {
    wrapLaterFrom_ = from;
    wrapLaterRejoin_ = rejoinAfter;
    if (!wrapLaterQueued_) {
        wrapLaterQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            wrapLaterQueued_ = false;
            WrapSome(WrapLaterLines);
        });
    }
}

void LongTextView::WrapSome(qsizetype lineLimit) {
    if (wrapLaterFrom_ < 0) return;
    const qsizetype from = wrapLaterFrom_;
    const auto [after, base] = TextFrom(from);
    const Rewrapped rewrapped = RewrapAfter(
        after, base, lines_, {from, from, wrapLaterRejoin_, 0, lineLimit}, wrappedWidth_, *widths_);
    lines_.Replace(lines_.LineOf(from) + 1, rewrapped.oldLine, rewrapped.starts, 0);
    wrapLaterFrom_ = -1;
    if (rewrapped.stopped) WrapLater(rewrapped.starts.back(), wrapLaterRejoin_);
    UpdateScrollRange();
    viewport()->update();
}

void LongTextView::WrapAllNow() {
    while (wrapLaterFrom_ >= 0) WrapSome(WrapLaterLines);
}

void LongTextView::OfferBackWhenSmall() {
    if (Length() >= LargeTextLength) return;
    // The gap stands at a paragraph's start, so no paragraph or word spans it.
    const Extent before = MeasureExtent(QStringView(text_).first(gapStart_));
    const Extent after = MeasureExtent(QStringView(text_).sliced(gapStart_ + gapLength_));
    const Extent extent{std::max(before.longestParagraph, after.longestParagraph),
                        std::max(before.longestWord, after.longestWord)};
    if (!NeedsLongTextView(Length(), extent)) emit FitsQtsEditor();
}

// Every edit goes through here, as one undo step: the caret lands after the new text, and the step
// joins the previous one when it continues typing there.
void LongTextView::Replace(qsizetype from, qsizetype to, const QString& with) {
    Edit edit{from, Mid(from, to - from), with};
    const QString removed = edit.removed;  // shared with the undo step, not copied
    Edit* last = done_.empty() ? nullptr : &done_.back();
    if (last && edit.removed.isEmpty() && last->removed.isEmpty() && with.size() == 1 &&
        last->from + last->inserted.size() == from) {
        last->inserted += with;
    } else {
        done_.push_back(std::move(edit));
    }
    undone_.clear();
    const qsizetype caret = from + with.size();
    Splice(from, removed, with, caret, caret);
}

void LongTextView::Undo() {
    if (done_.empty()) return;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    const Edit& edit = undone_.back();
    Splice(edit.from, edit.inserted, edit.removed, edit.from, edit.from + edit.removed.size());
}

void LongTextView::Redo() {
    if (undone_.empty()) return;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    const Edit& edit = done_.back();
    const qsizetype caret = edit.from + edit.inserted.size();
    Splice(edit.from, edit.removed, edit.inserted, caret, caret);
}

// Puts `inserted` in place of `removed`, which stands at `from`, selects from newAnchor to
// newPosition and shows it. Its arguments are not read once the area may have taken the text
// back (OfferBackWhenSmall), which empties the view and its undo steps.
void LongTextView::Splice(qsizetype from, const QString& removed, const QString& inserted,
                          qsizetype newAnchor, qsizetype newPosition) {
    // Only the lines the edit rewrapped are drawn again, and where the caret stood, unless a
    // selection or an input method's text stands elsewhere.
    const bool drawAll = !preedit_.isEmpty() ||
                         (anchor_ != position_ &&
                          (SelectionStart() < from || SelectionEnd() > from + removed.size()));
    const QRect oldCaret = CaretRect(position_).toAlignedRect();
    // Lines still to be wrapped from before this edit are no place to start from.
    if (wrapLaterFrom_ >= 0 && from + removed.size() >= wrapLaterFrom_) WrapAllNow();
    Widen();
    EditInGap(from, removed.size(), inserted);
    TellScreenReaders(from, removed, inserted);
    const auto changed = RewrapEdit(from, removed.size(), inserted.size());
    anchor_ = newAnchor;
    position_ = newPosition;
    ScrollToShow(position_);
    if (drawAll || !changed) {
        viewport()->update();
    } else {
        const qsizetype top = verticalScrollBar()->value();
        const auto yOf = [&](qsizetype line) {
            return Margin + static_cast<double>(line - top) * LineHeight();
        };
        const double bottom = changed->second == lines_.LineCount()
                                  ? viewport()->height()
                                  : std::min<double>(yOf(changed->second), viewport()->height());
        const double y = std::max(0.0, yOf(changed->first));
        if (y < bottom) {
            viewport()->update(QRectF(0, y, viewport()->width(), bottom - y)
                                   .toAlignedRect()
                                   .adjusted(0, -1, 0, 1));
        }
        viewport()->update(oldCaret);
    }
    TellCaret();
    OfferBackWhenSmall();
}

void LongTextView::Copy() const {
    if (anchor_ != position_) QGuiApplication::clipboard()->setText(SelectedText());
}

void LongTextView::Cut() {
    Copy();
    DeleteSelection();
}

void LongTextView::Paste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!pasted.isEmpty()) Insert(PlainTextForm(pasted));
}

void LongTextView::DeleteSelection() {
    if (anchor_ != position_) Replace(SelectionStart(), SelectionEnd(), QString());
}

void LongTextView::MoveCaret(qsizetype to, bool select) {
    position_ = std::clamp<qsizetype>(to, 0, Length());
    if (!select) anchor_ = position_;
    ShowCaret();
}

qsizetype LongTextView::Target(Move move) const {
    const qsizetype line = lines_.LineOf(position_);
    const auto onLine = [&](qsizetype target) {
        target = std::clamp<qsizetype>(target, 0, lines_.LineCount() - 1);
        const double y =
            Margin +
            (static_cast<double>(target - verticalScrollBar()->value()) + 0.5) * LineHeight();
        return PositionAt(QPointF(XOf(position_) + 0.5, y).toPoint());
    };
    switch (move) {
    case Move::PreviousCharacter:
        if (position_ >= 2 && At(position_ - 1).isLowSurrogate() &&
            At(position_ - 2).isHighSurrogate())
            return position_ - 2;
        return position_ - 1;
    case Move::NextCharacter:
        if (position_ + 1 < Length() && At(position_).isHighSurrogate() &&
            At(position_ + 1).isLowSurrogate())
            return position_ + 2;
        return position_ + 1;
    case Move::PreviousLine: return line == 0 ? 0 : onLine(line - 1);
    case Move::NextLine: return line + 1 == lines_.LineCount() ? Length() : onLine(line + 1);
    case Move::StartOfLine: return lines_.Start(line);
    case Move::EndOfLine: return LineEnd(line);
    case Move::PreviousPage: return onLine(line - VisibleLines());
    case Move::NextPage: return onLine(line + VisibleLines());
    case Move::StartOfText: return 0;
    case Move::EndOfText: return Length();
    }
    return position_;
}

qsizetype LongTextView::VisibleLines() const {
    return std::max<qsizetype>(
        1, static_cast<qsizetype>((viewport()->height() - Margin) / LineHeight()));
}

void LongTextView::UpdateScrollRange() {
    const qsizetype visible = VisibleLines();
    const qsizetype last = std::max<qsizetype>(0, lines_.LineCount() - visible);
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<qsizetype>(last, INT_MAX)));
    verticalScrollBar()->setPageStep(static_cast<int>(visible));
}

void LongTextView::ScrollToShow(qsizetype at) {
    const qsizetype line = lines_.LineOf(std::clamp<qsizetype>(at, 0, Length()));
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
    TellCaret();
}

void LongTextView::TellCaret() {
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImSurroundingText |
                                           Qt::ImCursorPosition | Qt::ImAnchorPosition);
    QAccessibleTextCursorEvent caret(this, static_cast<int>(position_));
    QAccessible::updateAccessibility(&caret);
    QAccessibleTextSelectionEvent selection(this, static_cast<int>(SelectionStart()),
                                            static_cast<int>(SelectionEnd()));
    selection.setCursorPosition(static_cast<int>(position_));
    QAccessible::updateAccessibility(&selection);
}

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
    const qsizetype start = lines_.Start(line);
    const QString shown = Mid(start, at - start);
    double x = 0;
    for (qsizetype i = 0; i < shown.size();) {
        int units = 1;
        x += widths_->Advance(shown, i, x, units);
        i += units;
    }
    return Margin + x;
}

QString LongTextView::LineText(qsizetype line) const {
    const qsizetype start = lines_.Start(line);
    return Mid(start, LineEnd(line) - start);
}

qsizetype LongTextView::LineEnd(qsizetype line) const {
    return lines_.End(Length(), line, [this](qsizetype i) { return At(i); });
}

QRectF LongTextView::CharacterRect(qsizetype at) const {
    const QRectF caret = CaretRect(at);
    int units = 1;
    const double advance = widths_->Advance(Mid(at, 2), 0, caret.x() - Margin, units);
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
    const qsizetype start = lines_.Start(line);
    const QString shown = LineText(line);
    double x = Margin;
    for (qsizetype i = 0; i < shown.size();) {
        int units = 1;
        const double advance = widths_->Advance(shown, i, x - Margin, units);
        if (point.x() < x + advance / 2) return start + i;
        x += advance;
        i += units;
    }
    return start + shown.size();
}

void LongTextView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette colours = palette();
    const double lineHeight = LineHeight();
    const double ascent = QFontMetricsF(font()).ascent();
    const qsizetype selectionStart = SelectionStart();
    const qsizetype selectionEnd = SelectionEnd();
    // The lines in the part to be drawn.
    const qsizetype top = verticalScrollBar()->value();
    const QRect drawn = event->rect();
    const qsizetype first =
        top + std::max<qsizetype>(
                  0, static_cast<qsizetype>(std::floor((drawn.top() - Margin) / lineHeight)));
    const qsizetype last = std::min(
        {lines_.LineCount(), top + VisibleLines() + 1,
         top + static_cast<qsizetype>(std::ceil((drawn.bottom() + 1 - Margin) / lineHeight))});
    // An input method's text being composed stands in the line at the caret, as Qt's editor shows
    // it: underlined, with the rest of the line after it.
    const bool composing = hasFocus() && !preedit_.isEmpty();
    const qsizetype caretLine = lines_.LineOf(position_);
    const double preeditWidth = composing ? QFontMetricsF(font()).horizontalAdvance(preedit_) : 0;
    double y = Margin + static_cast<double>(first - top) * lineHeight;
    for (qsizetype line = first; line < last; ++line, y += lineHeight) {
        const qsizetype end = LineEnd(line);
        const qsizetype start = lines_.Start(line);
        const QString shown = Mid(start, end - start);
        // Runs of characters drawn at the x their advances give; a run ends at a tab and where the
        // selection starts or ends.
        double x = 0;
        qsizetype runStart = start;
        double runX = 0;
        const auto flush = [&](qsizetype runEnd) {
            if (runEnd <= runStart) return;
            const bool selected = runStart >= selectionStart && runStart < selectionEnd;
            if (selected) {
                painter.fillRect(QRectF(Margin + runX, y, x - runX, lineHeight),
                                 colours.brush(QPalette::Highlight));
            }
            painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter.drawText(QPointF(Margin + runX, y + ascent),
                             shown.mid(runStart - start, runEnd - runStart));
        };
        const auto composeAt = [&](qsizetype i) {
            if (!composing || line != caretLine || i != position_) return;
            flush(i);
            painter.setPen(colours.color(QPalette::Text));
            painter.drawText(QPointF(Margin + x, y + ascent), preedit_);
            const double underline = y + lineHeight - 1;
            painter.drawLine(QPointF(Margin + x, underline),
                             QPointF(Margin + x + preeditWidth, underline));
            x += preeditWidth;
            runStart = i;
            runX = x;
        };
        for (qsizetype i = start; i < end;) {
            composeAt(i);
            if (i == selectionStart || i == selectionEnd || shown.at(i - start) == u'\t') {
                flush(i);
                runStart = i;
                runX = x;
            }
            int units = 1;
            x += widths_->Advance(shown, i - start, x, units);
            i += units;
            if (shown.at(i - 1 - start) == u'\t') {
                if (i - 1 >= selectionStart && i - 1 < selectionEnd) {
                    painter.fillRect(QRectF(Margin + runX, y, x - runX, lineHeight),
                                     colours.brush(QPalette::Highlight));
                }
                runStart = i;
                runX = x;
            }
        }
        composeAt(end);
        flush(end);
    }
    if (hasFocus()) {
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
        SetSelection(0, Length());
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
            position_ = Target(event->key() == Qt::Key_Backspace ? Move::PreviousCharacter
                                                                 : Move::NextCharacter);
            position_ = std::clamp<qsizetype>(position_, 0, Length());
        }
        DeleteSelection();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Insert(QString(u'\n'));
    } else if (const QString typed = event->text();
               !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) {
                   return c.isPrint() || c.isSurrogate() || c == u'\t';
               })) {
        Insert(PlainTextForm(typed));
    } else {
        event->ignore();
    }
}

void LongTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    MoveCaret(PositionAt(event->position().toPoint()),
              (event->modifiers() & Qt::ShiftModifier) != 0);
}

void LongTextView::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) == 0) return;
    MoveCaret(PositionAt(event->position().toPoint()), true);
}

// Selects the word, the run of letters and digits, under the pointer.
void LongTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const auto inWord = [this](qsizetype i) { return At(i).isLetterOrNumber(); };
    qsizetype start = PositionAt(event->position().toPoint());
    qsizetype end = start;
    while (start > 0 && inWord(start - 1)) --start;
    while (end < Length() && inWord(end)) ++end;
    SetSelection(start, end);
}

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
    add("Select All", QKeySequence::SelectAll, Length() > 0, [this] { SetSelection(0, Length()); });
    return menu;
}

void LongTextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void LongTextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void LongTextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void LongTextView::inputMethodEvent(QInputMethodEvent* event) {
    preedit_ = event->preeditString();
    if (!event->commitString().isEmpty()) {
        Insert(PlainTextForm(event->commitString()));
    } else {
        viewport()->update();
    }
}

QVariant LongTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const qsizetype line = lines_.LineOf(position_);
    const qsizetype lineStart = lines_.Start(line);
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle:
        return CaretRect(position_).translated(viewport()->pos()).toAlignedRect();
    case Qt::ImSurroundingText: return LineText(line);
    case Qt::ImCursorPosition: return static_cast<int>(position_ - lineStart);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp(anchor_, lineStart, LineEnd(line)) - lineStart);
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

QString PlainTextForm(const QString& text) {
    const bool changed = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\r' || c == QChar::Nbsp || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
    });
    if (!changed) return text;
    QTextDocument document;
    document.setPlainText(text);
    return document.toPlainText();
}
