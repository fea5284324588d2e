/*
 * Moves plain text between a text area and the desktop clipboard. While a recorder is installed,
 * copies go to it instead, but pastes still read the clipboard.
 */
#include "Clipboard.h"

#include "TextArea.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

namespace Clipboard {
namespace {

SeamRecorder installedRecorder;

}  // namespace

void CopySelection(const TextArea& area) {
    const QString selected = area.selectedText();
    if (selected.isEmpty()) return;
    if (installedRecorder) {
        installedRecorder(selected);
        return;
    }
    QGuiApplication::clipboard()->setText(selected, QClipboard::Clipboard);
}

void PasteInto(TextArea& area) {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // Inserting an empty text would still delete the area's selection.
    if (text.isEmpty()) return;
    area.insertPlainText(text);
}

void SetRecorder(SeamRecorder recorder) {
    installedRecorder = std::move(recorder);
}

}  // namespace Clipboard
