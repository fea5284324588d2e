#pragma once
// What a screen reader reads of a LongTextView: its text by character, word, sentence, wrapped
// line or paragraph, the caret and the selection, and where each character is on the screen, as
// Qt's own text areas offer them. Qt makes one for every LongTextView once Install has run, which
// the start-up does once, before it makes the window.

#include <QAccessibleWidget>

class LongTextView;

class LongTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LongTextAccessible(LongTextView* view);

    // Registers the factory that gives each LongTextView this interface; later calls do nothing.
    static void Install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Both bases have a text(): the widget's gives its name and description, the text
    // interface's reads the view's text.
    using QAccessibleWidget::text;

private:
    LongTextView* View() const;
    // The unit of boundaryType that holds `offset`, as [start, end): at the text's end the last
    // line or paragraph, else nothing.
    std::pair<qsizetype, qsizetype> UnitAt(qsizetype offset,
                                           QAccessible::TextBoundaryType boundaryType) const;
    QString Unit(std::pair<qsizetype, qsizetype> unit, int* startOffset, int* endOffset) const;
};
