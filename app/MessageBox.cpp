#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace MessageBox {
namespace {

std::function<void(const QString&)>& Recorder() {
    static std::function<void(const QString&)> recorder;
    return recorder;
}

}  // namespace

void Show(QWidget* owner, const QString& text) {
    if (Recorder()) {
        Recorder()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    owner);
    box.exec();
}

void SetRecorder(std::function<void(const QString&)> recorder) {
    Recorder() = std::move(recorder);
}

}  // namespace MessageBox
