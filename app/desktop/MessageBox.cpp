#include "MessageBox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

#include <utility>

namespace MessageBox {
namespace {

SeamRecorder installedRecorder;

// The width a box's frame needs to show the box's whole caption beside the frame's buttons.
// Desktops draw the caption in a bold face of the title font, with the close, minimise and
// maximise buttons, each about as wide as the title bar is high, and a margin of that much.
int CaptionWidth(const QWidget& box) {
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const int buttonWidth = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 4 * buttonWidth;
}

// A message box centred on its screen rather than over its owner, and wide enough for its whole
// caption. It takes its final size as it is shown, so it is widened and placed then, before its
// native window appears.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const int captionWidth = CaptionWidth(*this);
        if (width() < captionWidth) setFixedWidth(captionWidth);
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
