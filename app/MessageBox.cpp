#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace MessageBox {
namespace {

SeamRecorder installedRecorder;

}  // namespace

void Show(QWidget* owner, const QString& text) {
    if (installedRecorder) {
        installedRecorder(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    owner);
    box.exec();
}

void SetRecorder(SeamRecorder recorder) {
    installedRecorder = std::move(recorder);
}

}  // namespace MessageBox
