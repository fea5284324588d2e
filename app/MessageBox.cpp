#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <utility>

namespace MessageBox {
namespace {

SeamRecorder installedRecorder;

// A message box centred on its screen rather than over its owner. It takes its final size as it is
// shown, so it is placed then, before its native window appears.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QScreen* screen =
            parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
};

}  // namespace

void Show(QWidget* owner, const QString& text) {
    if (installedRecorder) {
        installedRecorder(text);
        return;
    }
    CentredBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                   owner);
    box.exec();
}

void SetRecorder(SeamRecorder recorder) {
    installedRecorder = std::move(recorder);
}

}  // namespace MessageBox
