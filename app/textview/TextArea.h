#pragma once
// A text area that stays responsive whatever the size of its text. It wraps at its width between
// words, and inside a word only when the word is longer than the line (WrappedText tells how); it
// scrolls only up and down and leaves Tab to move the focus. Ordinary texts live in Qt's
// plain-text editor; a large text, or one with a long paragraph or a long word (cipher text is one
// word), moves to LongTextView, since Qt lays a paragraph out whole, a long word again for every
// line, and spends much memory on many short paragraphs; it moves back once it is none of these.
// Either way the area reads and gives the same text: the form QPlainTextEdit gives back
// (PlainTextForm).

#include <QString>
#include <QWidget>

class LongTextView;
class QMenu;
class QPlainTextEdit;
class QStackedLayout;

class TextArea : public QWidget {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

    QString toPlainText() const;
    // Replaces the whole text, with the caret at its start.
    void setPlainText(const QString& text);
    void clear();
    // Replaces the selection with `text` and puts the caret after it.
    void insertPlainText(const QString& text);
    void selectAll();
    void setSelection(qsizetype anchor, qsizetype position);
    // The selection, with a line feed between paragraphs.
    QString selectedText() const;
    bool isEmpty() const;
    // The editing menu of whichever view shows the text; the caller owns it.
    QMenu* createStandardContextMenu();
    // True while the text is shown by LongTextView.
    bool showsLongText() const;
    // Screen readers hear the area's name and description on whichever view has the focus.
    void setDescription(const QString& name, const QString& description);

protected:
    bool event(QEvent* event) override;

private:
    void ShowLong(QString text, qsizetype caret);
    void ShowOrdinary(const QString& text, qsizetype caret);
    void CatchLongParagraph();

    QStackedLayout* stack_;
    QPlainTextEdit* editor_;
    LongTextView* longView_;
};
