#pragma once
// The view and editor of a text area while it holds a large text or a paragraph too long for Qt's
// text layout, which lays a paragraph out whole (seconds and gigabytes for millions of
// characters). This view wraps the text itself (WrappedText) and draws only the lines in sight.
// It offers what a user does with such a text: scroll, move the caret, select with the keyboard
// or the mouse, copy, cut, paste, type, delete, undo and redo, and an input method's committed
// text. It tells screen readers of every edit and caret move; they read it through
// LongTextAccessible, which the start-up installs.

#include "WrappedText.h"

#include <QAbstractScrollArea>
#include <QString>

#include <memory>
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

    // The text, whose paragraphs end with a line feed, as QTextDocument::toPlainText gives it.
    const QString& Text() const { return text_; }
    // Replaces the whole text, with the caret at `caret` and no selection; forgets the undo steps.
    void SetText(QString newText, qsizetype caret);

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

    // The lines as the view wraps them.
    const WrappedText& Lines() const { return lines_; }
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

    double WrapWidth() const;
    void Rewrap();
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
    double LineHeight() const;
    double XOf(qsizetype position) const;
    // The caret's box at position `at`, in viewport coordinates.
    QRectF CaretRect(qsizetype at) const;
    void TellScreenReaders(qsizetype from, const QString& removed, const QString& inserted);

    QString text_;
    WrappedText lines_;
    double wrappedWidth_ = 0;
    std::unique_ptr<CharacterWidths> widths_;
    qsizetype anchor_ = 0;
    qsizetype position_ = 0;
    QString preedit_;
    std::vector<Edit> done_;
    std::vector<Edit> undone_;
};
