// Start-up as a user meets it: the built program run as separate processes in a private runtime
// directory, so that only the copies started here compete for the instance guard.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

// Runs the built program as child processes and judges it from outside, by exit status, output and
// files left behind. Tests start copies with Start, let WaitForGuard see the first one settled,
// and end them with Stop. init makes a new runtime directory for each test, so copies share a
// guard within one test but not across tests.
class Project1Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> runtimeDirectory;

    void Start(QProcess& copy) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeDirectory->path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        copy.setProcessEnvironment(environment);
        copy.start(QStringLiteral(QUILLMERE_PROGRAM), {});
        QVERIFY2(copy.waitForStarted(), qPrintable(copy.errorString()));
    }

    // Waits until the running copy has made its guard file in the runtime directory.
    void WaitForGuard() {
        const QDir directory(runtimeDirectory->path());
        QTRY_VERIFY_WITH_TIMEOUT(!directory.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                    QDir::Hidden | QDir::System),
                                 10000);
        // The file's presence shows only that it was created; the pause gives the copy time to get
        // past that point.
        QTest::qWait(200);
    }

    static void Stop(QProcess& copy) {
        // On Unix this is SIGKILL, so the copy cannot tidy up: the next start meets whatever a
        // killed copy leaves in the runtime directory.
        copy.kill();
        copy.waitForFinished();
    }

private slots:
    void init() {
        runtimeDirectory = std::make_unique<QTemporaryDir>();
        QVERIFY(runtimeDirectory->isValid());
    }

    void secondCopyEndsSilentlyAndLeavesTheFirstRunning() {
        QProcess first;
        Start(first);
        WaitForGuard();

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

    void aNewCopyRunsOnceTheFirstHasEnded() {
        QProcess first;
        Start(first);
        WaitForGuard();
        Stop(first);

        QProcess next;
        Start(next);
        // Here the time-out is the success: false means the copy was still running after 1000 ms.
        QVERIFY2(!next.waitForFinished(1000), "the new copy ended instead of running");
        Stop(next);
    }

    // The window holds a key and a plain text: a signal that would write a core file writes none.
    void aQuitSignalWritesNoCoreFile() {
        QFile pattern(u"/proc/sys/kernel/core_pattern"_s);
        QVERIFY(pattern.open(QIODevice::ReadOnly));
        const QByteArray corePattern = pattern.readAll().trimmed();
        // A pipe or a path sends core files elsewhere, and an empty working directory would then
        // prove nothing.
        if (corePattern.contains('|') || corePattern.contains('/')) {
            QSKIP("core files do not go to the working directory here");
        }
        rlimit core{};
        QCOMPARE(getrlimit(RLIMIT_CORE, &core), 0);
        if (core.rlim_max == 0) QSKIP("core files are forbidden here anyway");
        // The child inherits the soft limit, so raising it to the hard one lets a core be written
        // unless the program itself prevents it.
        const rlimit allowed{core.rlim_max, core.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_CORE, &allowed), 0);

        QTemporaryDir workingDirectory;
        QProcess copy;
        copy.setWorkingDirectory(workingDirectory.path());
        Start(copy);
        // The child has its own limits by now, so the test can take its old ones back.
        setrlimit(RLIMIT_CORE, &core);
        WaitForGuard();
        QCOMPARE(kill(static_cast<pid_t>(copy.processId()), SIGQUIT), 0);
        QVERIFY(copy.waitForFinished(10000));
        QCOMPARE(copy.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(workingDirectory.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(Project1Test)
#include "Project1Test.moc"
