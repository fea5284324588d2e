#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

#include <utility>

namespace Clipboard {
namespace {

SeamRecorder installedRecorder;

}  // namespace

void CopySelection(const QPlainTextEdit& area) {
    // The fragment's plain text has LF where the selection crosses a line break; the cursor's
    // selectedText() would give U+2029 there.
    const QString selected = area.textCursor().selection().toPlainText();
    if (selected.isEmpty()) return;
    if (installedRecorder) {
        installedRecorder(selected);
        return;
    }
    QGuiApplication::clipboard()->setText(selected, QClipboard::Clipboard);
}

void PasteInto(QPlainTextEdit& area) {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (text.isEmpty()) return;
    area.insertPlainText(text);
}

void SetRecorder(SeamRecorder recorder) {
    installedRecorder = std::move(recorder);
}

}  // namespace Clipboard
