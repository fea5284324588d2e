/*
 * Moves text between a text area and the desktop clipboard, marking secret copies for clipboard
 * managers. A recorder receives copies without their content kind; pastes bypass it.
 */
#include "Clipboard.h"

#include "TextArea.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <utility>

using namespace Qt::StringLiterals;

namespace Clipboard {
namespace {

SeamRecorder installedRecorder;

}  // namespace

void CopySelection(const TextArea& area, Content content) {
    const QString selected = area.selectedText();
    if (selected.isEmpty()) return;
    if (installedRecorder) {
        installedRecorder(selected);
        return;
    }
    // The clipboard takes ownership of `data` in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setText(selected);
    if (content == Content::Secret) data->setData(u"x-kde-passwordManagerHint"_s, "secret");
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void PasteInto(TextArea& area) {
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // An empty insert would still delete the selection.
    if (text.isEmpty()) return;
    area.insertPlainText(text);
}

void SetRecorder(SeamRecorder recorder) {
    installedRecorder = std::move(recorder);
}

}  // namespace Clipboard
