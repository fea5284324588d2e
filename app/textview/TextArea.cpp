#include "TextArea.h"

#include "LongTextView.h"

#include <QEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>

namespace {

// Qt's editor, whose pastes and drops go through the area, which decides which view takes them.
class Editor : public QPlainTextEdit {
public:
    explicit Editor(TextArea& owner) : QPlainTextEdit(&owner), area_(owner) {}

protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (source->hasText()) {
            area_.insertPlainText(source->text());
        } else {
            QPlainTextEdit::insertFromMimeData(source);
        }
    }

private:
    TextArea& area_;
};

}  // namespace

TextArea::TextArea(QWidget* parent)
    : QWidget(parent),
      stack_(new QStackedLayout(this)),
      editor_(new Editor(*this)),
      longView_(new LongTextView(this)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor_->setTabChangesFocus(true);
    for (QAbstractScrollArea* view : {static_cast<QAbstractScrollArea*>(editor_),
                                      static_cast<QAbstractScrollArea*>(longView_)}) {
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        stack_->addWidget(view);
    }
    stack_->setCurrentWidget(editor_);
    setFocusProxy(editor_);
    connect(editor_->document(), &QTextDocument::contentsChange, this,
            [this](int from, int /*removed*/, int added) {
                const QTextDocument* document = editor_->document();
                for (QTextBlock block = document->findBlock(from);
                     block.isValid() && block.position() <= from + added; block = block.next()) {
                    if (document->characterCount() > LargeTextLength ||
                        (block.length() > LongWordLength &&
                         NeedsLongTextView(block.length(), MeasureExtent(block.text())))) {
                        // Typing made it long or large: move once the editor has finished.
                        QTimer::singleShot(0, this, &TextArea::CatchLongParagraph);
                        return;
                    }
                }
            });
    connect(longView_, &LongTextView::FitsQtsEditor, this, [this] {
        const QString text = longView_->Text();  // shared, and kept while the view lets it go
        ShowOrdinary(text, longView_->Caret());
    });
}

QString TextArea::toPlainText() const {
    return showsLongText() ? longView_->Text() : editor_->toPlainText();
}

void TextArea::setPlainText(const QString& text) {
    if (NeedsLongTextView(text.size(), MeasureExtent(text))) {
        ShowLong(PlainTextForm(text), 0);
    } else {
        ShowOrdinary(text, 0);
    }
}

void TextArea::clear() {
    ShowOrdinary(QString(), 0);
}

void TextArea::insertPlainText(const QString& text) {
    if (showsLongText()) {
        longView_->Insert(PlainTextForm(text));
        return;
    }
    QTextCursor cursor = editor_->textCursor();
    // Too short to make a long word, let alone a long paragraph.
    if (cursor.block().length() + text.size() < LongWordLength &&
        editor_->document()->characterCount() + text.size() < LargeTextLength) {
        editor_->insertPlainText(text);
        return;
    }
    const QString inserted = PlainTextForm(text);
    // Into an empty area the text goes as it is, shared with the clipboard's copy, not copied.
    QString whole = inserted;
    if (!editor_->document()->isEmpty()) {
        whole = editor_->toPlainText();
        whole.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(),
                      inserted);
    }
    if (NeedsLongTextView(whole.size(), MeasureExtent(whole))) {
        ShowLong(std::move(whole), cursor.selectionStart() + inserted.size());
    } else {
        editor_->insertPlainText(text);
    }
}

void TextArea::selectAll() {
    if (showsLongText()) {
        longView_->SetSelection(0, longView_->Text().size());
    } else {
        editor_->selectAll();
    }
}

void TextArea::setSelection(qsizetype anchor, qsizetype position) {
    if (showsLongText()) {
        longView_->SetSelection(anchor, position);
        return;
    }
    QTextCursor cursor = editor_->textCursor();
    cursor.setPosition(static_cast<int>(anchor));
    cursor.setPosition(static_cast<int>(position), QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
}

QString TextArea::selectedText() const {
    // The fragment's plain text has LF where the selection crosses a paragraph break; the
    // cursor's selectedText() would give U+2029 there.
    return showsLongText() ? longView_->SelectedText()
                           : editor_->textCursor().selection().toPlainText();
}

bool TextArea::isEmpty() const {
    return showsLongText() ? longView_->Text().isEmpty() : editor_->document()->isEmpty();
}

QMenu* TextArea::createStandardContextMenu() {
    return showsLongText() ? longView_->CreateContextMenu() : editor_->createStandardContextMenu();
}

bool TextArea::showsLongText() const {
    return stack_->currentWidget() == longView_;
}

void TextArea::setDescription(const QString& name, const QString& description) {
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(editor_),
                            static_cast<QWidget*>(longView_)}) {
        widget->setAccessibleName(name);
        widget->setAccessibleDescription(description);
    }
}

// Style sheets keep a widget from inheriting its parent's font, so the views take the area's
// when it changes and again when the area is polished, since a style sheet may reset theirs.
// Both draw it unshaped, so that they break the same text into the same lines.
bool TextArea::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Polish) {
        editor_->setFont(UnshapedFont(font()));
        longView_->setFont(UnshapedFont(font()));
    }
    return handled;
}

void TextArea::ShowLong(QString text, qsizetype caret) {
    const bool focused = editor_->hasFocus();
    editor_->clear();
    // Shown first, so that the text wraps once, at the view's real width.
    longView_->setGeometry(editor_->geometry());
    stack_->setCurrentWidget(longView_);
    longView_->SetText(std::move(text), caret);
    setFocusProxy(longView_);
    if (focused) longView_->setFocus();
}

void TextArea::ShowOrdinary(const QString& text, qsizetype caret) {
    const bool focused = longView_->hasFocus();
    longView_->SetText(QString(), 0);
    editor_->setPlainText(text);
    QTextCursor cursor = editor_->textCursor();
    cursor.setPosition(static_cast<int>(std::min<qsizetype>(caret, text.size())));
    editor_->setTextCursor(cursor);
    stack_->setCurrentWidget(editor_);
    setFocusProxy(editor_);
    if (focused) editor_->setFocus();
}

void TextArea::CatchLongParagraph() {
    if (showsLongText()) return;
    const QString text = editor_->toPlainText();
    if (NeedsLongTextView(text.size(), MeasureExtent(text))) {
        ShowLong(text, editor_->textCursor().position());
    }
}
