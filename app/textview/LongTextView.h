#pragma once
// The view and editor of a text area while it holds a large text or a paragraph too long for Qt's
// text layout, which lays a paragraph out whole (seconds and gigabytes for millions of
// characters). This view wraps the text itself (WrappedText) and draws only the lines in sight.
// It offers what a user does with such a text: scroll, move the caret, select with the keyboard
// or the mouse, copy, cut, paste, type, delete, undo and redo, and an input method's committed
// text. It tells screen readers of every edit and caret move; they read it through
// LongTextAccessible, which the start-up installs.
// An edit costs what it touches, whatever the size of the text: the text keeps a gap where the
// last edit's paragraph starts, only the lines around the edit are wrapped again and drawn, and
// the lines after them move by a number a block. A cipher text from Encrypt stays one byte a
// digit until it is edited.

#include "WrappedText.h"

#include <QAbstractScrollArea>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMenu;

// From this many characters on a paragraph is long: Qt's layout of it takes tenths of a second.
constexpr qsizetype LongParagraphLength = 1 << 16;
// From this many characters on a word is long: Qt's editor lays a word that it must break out
// again for every line the word fills, in time that grows with the square of its length.
constexpr qsizetype LongWordLength = 1 << 12;
// From this many characters on a text is large: Qt's document spends about ten bytes a character
// on short paragraphs, and a second on a paste of some millions of characters.
constexpr qsizetype LargeTextLength = 1 << 20;

// Whether a text of this length and extent is for the long-text view.
constexpr bool NeedsLongTextView(qsizetype length, Extent extent) {
    return length >= LargeTextLength || extent.longestParagraph >= LongParagraphLength ||
           extent.longestWord >= LongWordLength;
}

// `text` as a Qt text area gives it back once it holds it: CR, CR LF and Unicode's line and
// paragraph separators end paragraphs with a line feed, a no-break space reads as a space.
QString PlainTextForm(const QString& text);

class LongTextView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit LongTextView(QWidget* parent = nullptr);
    ~LongTextView() override;

    // The text, whose paragraphs end with a line feed, as QTextDocument::toPlainText gives it: the
    // view's own, shared, or made from the digits of a cipher text.
    QString Text() const;
    // Replaces the whole text, with the caret at `caret` and no selection; forgets the undo steps.
    void SetText(QString newText, qsizetype caret);
    // The same for a cipher text, every character an upper-case hex digit: the view keeps it one
    // byte a digit until it is edited.
    void SetHexText(QByteArray digits, qsizetype caret);
    // The text's length, one of its characters and a stretch of it, without a copy of the whole.
    qsizetype Length() const {
        return hexDigits_.isNull() ? text_.size() - gapLength_ : hexDigits_.size();
    }
    QChar At(qsizetype i) const {
        if (!hexDigits_.isNull()) return QChar(static_cast<char16_t>(hexDigits_.at(i)));
        return text_.at(i < gapStart_ ? i : i + gapLength_);
    }
    QString Mid(qsizetype from, qsizetype length) const;
    // The first line feed from `from` on, or the last before `before`; -1 when there is none.
    qsizetype IndexOfFeed(qsizetype from) const;
    qsizetype LastIndexOfFeed(qsizetype before) const;

    qsizetype Caret() const { return position_; }
    // Where the selection started: the caret's other end, or the caret when nothing is selected.
    qsizetype Anchor() const { return anchor_; }
    qsizetype SelectionStart() const { return std::min(anchor_, position_); }
    qsizetype SelectionEnd() const { return std::max(anchor_, position_); }
    void SetSelection(qsizetype newAnchor, qsizetype newPosition);
    QString SelectedText() const;
    // Replaces the selection with `inserted` (already in the form Text() has), as one undo step.
    void Insert(const QString& inserted);

    QMenu* CreateContextMenu();

    // The lines as the view wraps them; right once Rewrapping() is false.
    const WrappedText& Lines() const { return lines_; }
    // Whether lines of a long paragraph after an edit are still to be wrapped: from the lines in
    // sight on, they are wrapped while the window is idle, or at once when an edit reaches them.
    bool Rewrapping() const { return wrapLaterFrom_ >= 0; }
    // The box of the character at `at` (a position before the end), in viewport coordinates.
    QRectF CharacterRect(qsizetype at) const;
    // The caret position nearest to a point of the viewport.
    qsizetype PositionAt(QPoint point) const;
    // Scrolls the line that holds position `at` into sight.
    void ScrollToShow(qsizetype at);

signals:
    // The text is neither large nor has a long paragraph or word any more: the area may hand it
    // back to Qt's editor.
    void FitsQtsEditor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    struct Edit {
        qsizetype from;
        QString removed;
        QString inserted;
    };
    enum class Move {
        PreviousCharacter,
        NextCharacter,
        PreviousLine,
        NextLine,
        StartOfLine,
        EndOfLine,
        PreviousPage,
        NextPage,
        StartOfText,
        EndOfText
    };

    // Follows a new text, which came in place of `old`: no undo steps, the caret at `caret`.
    void Restart(const QString& old, qsizetype caret);
    double WrapWidth() const;
    void Rewrap();
    // Rewraps the lines an edit touched: `inserted` characters from `from` in place of `removed`.
    // Gives the lines that may look otherwise, [first, end), or nothing when it rewrapped all.
    std::optional<std::pair<qsizetype, qsizetype>> RewrapEdit(qsizetype from, qsizetype removed,
                                                              qsizetype inserted);
    // The text from the paragraph that holds `at` on, without a gap, and the position it starts
    // at.
    std::pair<QStringView, qsizetype> TextFrom(qsizetype at) const;
    // How many lines an edit wraps before it leaves the rest to WrapLater.
    qsizetype LinesAtOnce() const;
    // Wraps the lines from the line start `from` on while the window is idle; the old lines
    // there, moved, stand for them until then. No edit since they were right reached further
    // than `rejoinAfter`.
    void WrapLater(qsizetype from, qsizetype rejoinAfter);
    void WrapSome(qsizetype lineLimit);
    void WrapAllNow();
    // Makes a text of hex digits an ordinary one, to be edited.
    void Widen();
    // Puts `inserted` in place of the `removed` characters from `from`, with the gap moved to the
    // start of their paragraph first.
    void EditInGap(qsizetype from, qsizetype removed, const QString& inserted);
    void MoveGap(qsizetype to) const;
    void CloseGap() const;
    void OfferBackWhenSmall();
    void Replace(qsizetype from, qsizetype to, const QString& with);
    void Splice(qsizetype from, const QString& removed, const QString& inserted,
                qsizetype newAnchor, qsizetype newPosition);
    void Undo();
    void Redo();
    void Copy() const;
    void Cut();
    void Paste();
    void DeleteSelection();
    void MoveCaret(qsizetype to, bool select);
    qsizetype Target(Move move) const;
    qsizetype VisibleLines() const;
    void UpdateScrollRange();
    void ShowCaret();
    // Tells the input method and screen readers where the caret and the selection are.
    void TellCaret();
    double LineHeight() const;
    double XOf(qsizetype position) const;
    // The characters of `line` as it shows them.
    QString LineText(qsizetype line) const;
    qsizetype LineEnd(qsizetype line) const;
    // The caret's box at position `at`, in viewport coordinates.
    QRectF CaretRect(qsizetype at) const;
    void TellScreenReaders(qsizetype from, const QString& removed, const QString& inserted);

    // The text, with a gap of unused characters at the start of the paragraph last edited, so
    // that typing moves only what stands before it in its paragraph, and every line and
    // paragraph lies whole on one side of the gap. Text() closes the gap.
    mutable QString text_;
    mutable qsizetype gapStart_ = 0;
    mutable qsizetype gapLength_ = 0;
    QByteArray hexDigits_;  // the text instead, while it is an unedited cipher text; else null
    qsizetype wrapLaterFrom_ = -1;  // where lines are still to be wrapped, or -1
    qsizetype wrapLaterRejoin_ = 0;
    bool wrapLaterQueued_ = false;
    WrappedText lines_;
    double wrappedWidth_ = 0;
    std::unique_ptr<CharacterWidths> widths_;
    qsizetype anchor_ = 0;
    qsizetype position_ = 0;
    QString preedit_;
    std::vector<Edit> done_;
    std::vector<Edit> undone_;
};
