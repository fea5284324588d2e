// Start-up as a user meets it: the built program run as separate processes in a private runtime
// directory, so that only the copies started here compete for the instance guard.

#include "RunningCopy.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

class Project1Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> runtimeDirectory_;

    // Starts the program on the offscreen platform, or with no display at all when `display` is
    // false.
    void Start(QProcess& copy, bool display = true) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeDirectory_->path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        if (!display) {
            for (const QString& name : {u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s}) {
                environment.remove(name);
            }
        }
        copy.setProcessEnvironment(environment);
        copy.start(QStringLiteral(QUILLMERE_PROGRAM), {});
        QVERIFY2(copy.waitForStarted(), qPrintable(copy.errorString()));
    }

    // Waits until the running copy has made its guard file in the runtime directory.
    void WaitForGuard() {
        const QDir directory(runtimeDirectory_->path());
        QTRY_VERIFY_WITH_TIMEOUT(!directory.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                    QDir::Hidden | QDir::System),
                                 10000);
        QTest::qWait(200);
    }

    // Waits until the running copy answers a request to raise its window: its event loop runs.
    void WaitUntilItAnswers() {
        const std::string socket =
            QFile::encodeName(runtimeDirectory_->filePath(u"title.raise"_s)).toStdString();
        QTRY_VERIFY_WITH_TIMEOUT(RunningCopy::AskToRaise(socket) == RunningCopy::Answer::Raised,
                                 10000);
    }

    static void Stop(QProcess& copy) {
        copy.kill();
        copy.waitForFinished();
    }

private slots:
    void init() {
        runtimeDirectory_ = std::make_unique<QTemporaryDir>();
        QVERIFY(runtimeDirectory_->isValid());
    }

    // Answered by the running copy, the second ends at once, silently.
    void secondCopyEndsSilentlyAndLeavesTheFirstRunning() {
        QProcess first;
        Start(first);
        WaitForGuard();
        WaitUntilItAnswers();

        QProcess second;
        Start(second);
        QVERIFY2(second.waitForFinished(10000), "the second copy did not end");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QCOMPARE(second.readAllStandardError(), QByteArray());
        QCOMPARE(first.state(), QProcess::Running);

        Stop(first);
    }

    // The channel a second start uses to raise the running copy lies beside the guard's lock,
    // and only its owner may connect to it.
    void raiseChannelIsASocketOnlyItsUserCanReach() {
        QProcess first;
        Start(first);
        WaitForGuard();
        const QString socket = runtimeDirectory_->filePath(u"title.raise"_s);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);
        struct stat status {};
        QCOMPARE(lstat(QFile::encodeName(socket).constData(), &status), 0);
        QVERIFY(S_ISSOCK(status.st_mode));
        QCOMPARE(status.st_mode & 07777, 0600u);
        QCOMPARE(status.st_uid, geteuid());
        Stop(first);
    }

    void withoutADisplayItSaysSoInOneLineAndEndsWithOne() {
        QProcess copy;
        Start(copy, false);
        QVERIFY2(copy.waitForFinished(10000), "the copy without a display did not end");
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 1);
        QCOMPARE(copy.readAllStandardOutput(), QByteArray());
        const QByteArray error = copy.readAllStandardError();
        QVERIFY2(error.startsWith("quillmere: no display") && error.count('\n') == 1 &&
                     error.endsWith('\n'),
                 error.constData());
    }

    void aNewCopyRunsOnceTheFirstHasEnded() {
        QProcess first;
        Start(first);
        WaitForGuard();
        Stop(first);

        QProcess next;
        Start(next);
        QVERIFY2(!next.waitForFinished(1000), "the new copy ended instead of running");
        Stop(next);
    }

    // The window holds a key and a plain text: a signal that would write a core file writes none.
    void aQuitSignalWritesNoCoreFile() {
        QFile pattern(u"/proc/sys/kernel/core_pattern"_s);
        QVERIFY(pattern.open(QIODevice::ReadOnly));
        const QByteArray corePattern = pattern.readAll().trimmed();
        if (corePattern.contains('|') || corePattern.contains('/')) {
            QSKIP("core files do not go to the working directory here");
        }
        rlimit core{};
        QCOMPARE(getrlimit(RLIMIT_CORE, &core), 0);
        if (core.rlim_max == 0) QSKIP("core files are forbidden here anyway");
        const rlimit allowed{core.rlim_max, core.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_CORE, &allowed), 0);

        QTemporaryDir workingDirectory;
        QProcess copy;
        copy.setWorkingDirectory(workingDirectory.path());
        Start(copy);
        setrlimit(RLIMIT_CORE, &core);
        WaitForGuard();
        QCOMPARE(kill(static_cast<pid_t>(copy.processId()), SIGQUIT), 0);
        QVERIFY(copy.waitForFinished(10000));
        QCOMPARE(copy.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(workingDirectory.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(Project1Test)
#include "Project1Test.moc"
