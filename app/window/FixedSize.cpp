#include "FixedSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace FixedSize {
namespace {

class Keeper : public QObject {
public:
    Keeper(QWidget& window, QSize size) : QObject(&window), window_(window), size_(size) {
        window_.setFixedSize(size_);
        window_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        switch (event->type()) {
        case QEvent::Show:
            // The native window exists from the first showing on.
            if (!watching_ && window_.windowHandle() != nullptr) {
                watching_ = true;
                connect(window_.windowHandle(), &QWindow::windowStateChanged, this,
                        &Keeper::StateChanged);
            }
            break;
        case QEvent::Paint:
            // The maximised size is now drawn and committed; the compositor accepts a restore
            // request only after that.
            if (released_ && window_.size() != size_ && !restoreAsked_) {
                restoreAsked_ = true;
                QTimer::singleShot(0, this, [this] {
                    window_.windowHandle()->setWindowStates(Qt::WindowNoState);
                });
            }
            break;
        case QEvent::Resize:
            if (released_ && window_.size() == size_ &&
                !(window_.windowHandle()->windowStates() & Qt::WindowMaximized)) {
                released_ = false;
                restoreAsked_ = false;
                window_.setFixedSize(size_);
            }
            break;
        default: break;
        }
        return false;
    }

private:
    void StateChanged(Qt::WindowState state) {
        if (state != Qt::WindowMaximized || released_) return;
        released_ = true;
        window_.setMinimumSize(0, 0);
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // A compositor that honours the limits (GNOME's, KDE's) never maximises the window; it
        // must not stay resizable then.
        QTimer::singleShot(RefusalWait, this, [this] {
            if (!released_ || window_.size() != size_) return;
            released_ = false;
            window_.windowHandle()->setWindowStates(Qt::WindowNoState);
            window_.setFixedSize(size_);
        });
    }

    // How long a compositor may take to answer a maximise request before it counts as refused.
    static constexpr int RefusalWait = 1000;  // milliseconds

    QWidget& window_;
    const QSize size_;
    bool watching_ = false;
    bool released_ = false;      // the size limits are let go while maximised
    bool restoreAsked_ = false;  // the restore request is on its way
};

}  // namespace

void Keep(QWidget& window, QSize size) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        new Keeper(window, size);
    } else {
        window.setFixedSize(size);
    }
}

}  // namespace FixedSize
