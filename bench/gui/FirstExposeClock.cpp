// Linked into the start-up benchmarks: when the application object is made, watches for the first
// window that becomes exposed (drawn on screen), prints how long that took since the launch time
// the script passed in BENCH_LAUNCH_US (microseconds since the epoch), and quits the event loop.
// The program under test is not changed: this runs from Qt's start-up routine hook.

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdio>

namespace {

class FirstExposeClock : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Expose) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                done_ = true;
                const qint64 launch = qEnvironmentVariable("BENCH_LAUNCH_US").toLongLong();
                const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
                std::printf("shown_us=%lld\n", static_cast<long long>(now - launch));
                std::fflush(stdout);
                QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                          Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

void InstallFirstExposeClock() {
    QCoreApplication::instance()->installEventFilter(
        new FirstExposeClock(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstExposeClock)
