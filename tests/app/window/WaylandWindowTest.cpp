// The window on a real Wayland compositor (weston, headless; run by scripts/weston-run.sh): a
// maximise request such as Qt's own title bar makes leaves the window at its fixed size and the
// program alive, the stay-on-top box leaves the native window in place, and the built program
// opens its window through XWayland where that answers, on Wayland itself where no X server is.

#include "Unit1.h"
#include "WindowTest.h"

#include <QCheckBox>
#include <QPointer>
#include <QProcess>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

class WaylandWindowTest : public WindowTest {
    Q_OBJECT

public:
    WaylandWindowTest() : WindowTest(Showing::Exposed) {}

private slots:
    void initTestCase() {
        if (!QGuiApplication::platformName().startsWith(u"wayland"_s)) {
            QSKIP("not on a Wayland compositor; run through scripts/weston-run.sh");
        }
        WindowTest::initTestCase();
    }

    // Without the window giving way, weston ends the connection with a protocol error and Qt
    // ends the process with status 1.
    void aMaximiseRequestLeavesTheFixedSize() {
        const QSize fixed = window_->size();
        bool maximisedSeen = false;
        connect(window_->windowHandle(), &QWindow::windowStateChanged, this,
                [&maximisedSeen](Qt::WindowState state) {
                    maximisedSeen = maximisedSeen || state == Qt::WindowMaximized;
                });
        // What the maximise button of Qt's title bar does.
        window_->windowHandle()->setWindowStates(Qt::WindowMaximized);
        QVERIFY(maximisedSeen);
        QTRY_VERIFY_WITH_TIMEOUT(window_->windowHandle()->windowStates() == Qt::WindowNoState &&
                                     window_->size() == fixed,
                                 10000);
        QTest::qWait(300);
        QCOMPARE(window_->size(), fixed);
        QCOMPARE(window_->minimumSize(), fixed);
        QCOMPARE(window_->maximumSize(), fixed);
        QVERIFY(window_->isVisible());
    }

    // As when a compositor that honours the size limits ignores the title bar's request: Qt
    // reports the window maximised, but no maximised size ever comes.
    void aMaximiseThatNeverComesLeavesTheWindowFixed() {
        const QSize fixed = window_->size();
        emit window_->windowHandle()->windowStateChanged(Qt::WindowMaximized);
        QCOMPARE(window_->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QTRY_COMPARE_WITH_TIMEOUT(window_->maximumSize(), fixed, 5000);
        QCOMPARE(window_->minimumSize(), fixed);
        QCOMPARE(window_->size(), fixed);
    }

    void stayOnTopKeepsTheNativeWindow() {
        const QPointer<QWindow> before = window_->windowHandle();
        window_->CheckBox1->setChecked(true);
        QTest::qWait(200);
        QCOMPARE(window_->windowHandle(), before.data());
        QVERIFY(window_->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(window_->isVisible());
        window_->CheckBox1->setChecked(false);
        QTest::qWait(200);
        QCOMPARE(window_->windowHandle(), before.data());
        QVERIFY(!(window_->windowFlags() & Qt::WindowStaysOnTopHint));
    }

    // weston-run.sh --xwayland names XWayland's display in DISPLAY; the window must appear there,
    // as xdotool, an X client, sees it.
    void theProgramPrefersXWayland() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("weston runs without XWayland");
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLMERE_PROGRAM), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

        QProcess search;
        search.start(u"xdotool"_s, {u"search"_s, u"--sync"_s, u"--name"_s, u"^Quillmere 1"_s});
        const bool found = search.waitForFinished(15000) && search.exitCode() == 0 &&
                           !search.readAllStandardOutput().trimmed().isEmpty();
        search.kill();
        program.kill();
        program.waitForFinished();
        QVERIFY2(found, "no window of the program appeared on XWayland");
    }

    void theProgramOpensOnWaylandWithoutAnXServer() {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s);
        environment.remove(u"DISPLAY"_s);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLMERE_PROGRAM), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        QVERIFY2(!program.waitForFinished(2000), program.readAllStandardError().constData());
        program.kill();
        program.waitForFinished();
    }
};

QTEST_MAIN(WaylandWindowTest)
#include "WaylandWindowTest.moc"
