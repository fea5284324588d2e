// A second start against a running copy whose GUI thread is busy enciphering 64 MiB. This test is
// the running copy, wired as the start-up wires it (the guard in a private runtime directory, the
// raise socket beside it, the window); the second start is the built program. The kernel queues
// the second start's request at once, but only the GUI thread answers it, after the Encrypt: so
// the second start says in one line that it was not answered, within about a second, and the
// copy, free again, drops the request given up and does not raise its window for it. A start
// made while the copy takes events is answered and ends silently.

#include "InstanceGuard.h"
#include "RunningCopy.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

extern char** environ;

namespace {

constexpr char GuardName[] = "title";
// A second start that takes longer than this to end is a failure, whatever the copy does.
constexpr auto Bound = std::chrono::seconds(3);
constexpr char NoAnswer[] =
    "quillmere: the running copy did not answer; its window was not raised\n";

#if defined(QUILLMERE_SANITIZED)
constexpr std::size_t MessageBytes = std::size_t{4} << 20;  // 64 MiB takes minutes there
#else
constexpr std::size_t MessageBytes = std::size_t{64} << 20;
#endif

// The built program started as a second copy, in this process's environment, with its standard
// output and error in a file; a thread of its own waits for it, so that it is timed while this
// thread is busy.
class SecondStart {
public:
    SecondStart() : output_(std::tmpfile()), started_(Clock::now()) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fileno(output_), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fileno(output_), STDERR_FILENO);
        char program[] = QUILLMERE_PROGRAM;
        char* argv[] = {program, nullptr};
        if (posix_spawn(&pid_, program, &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (pid_ > 0)
            waiter_ = std::thread([this] {
                int status = 0;
                waitpid(pid_, &status, 0);
                took_ = Clock::now() - started_;
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                ended_ = true;
            });
    }
    ~SecondStart() {
        if (waiter_.joinable()) {
            if (!ended_) kill(pid_, SIGKILL);
            waiter_.join();
        }
        std::fclose(output_);
    }
    SecondStart(const SecondStart&) = delete;
    SecondStart& operator=(const SecondStart&) = delete;

    bool started() const { return pid_ > 0; }
    bool ended() const { return ended_; }
    // Blocks until the program has ended.
    void Join() {
        if (waiter_.joinable()) waiter_.join();
    }
    int status() const { return status_; }
    Clock::duration took() const { return took_; }
    std::string Output() const {
        std::string text;
        std::rewind(output_);
        char buffer[512];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, output_)) > 0;)
            text.append(buffer, got);
        return text;
    }

private:
    std::FILE* output_;
    Clock::time_point started_;
    pid_t pid_ = -1;
    std::thread waiter_;
    std::atomic<bool> ended_ = false;
    Clock::duration took_{};
    int status_ = -1;
};

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

}  // namespace

class BusyCopyTest : public QObject {
    Q_OBJECT

private slots:
    void aBusyCopyLeavesTheSecondStartToSaySoAndIsAnsweredWhenFree() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        QCOMPARE(InstanceGuard::Acquire(GuardName).outcome, InstanceGuard::Outcome::Acquired);
        TForm1 window;
        int raises = 0;
        QVERIFY(RunningCopy::Listen(RunningCopy::SocketPath(InstanceGuard::Directory(), GuardName),
                                    window, [&raises] { ++raises; }));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Memo_B->setPlainText(QString(static_cast<qsizetype>(MessageBytes), u'p'));

        SecondStart busy;
        QVERIFY(busy.started());
        const Clock::time_point encryptStart = Clock::now();
        FindControl<QPushButton>(window, u"Button2"_s)->click();
        const Clock::duration encryptTook = Clock::now() - encryptStart;
        // Still busy: no event is taken until the second start has ended.
        busy.Join();
        std::printf("the Encrypt of %zu MiB took %.3f s; the second start ended after %.3f s\n",
                    MessageBytes >> 20, Seconds(encryptTook), Seconds(busy.took()));
        QCOMPARE(window.Memo_A->toPlainText().size(), static_cast<qsizetype>(2 * MessageBytes));
        QCOMPARE(busy.Output(), std::string(NoAnswer));
        QCOMPARE(busy.status(), 0);
        QVERIFY2(busy.took() < Bound, "the second start waited too long on the busy copy");
        QTest::qWait(300);
        QCOMPARE(raises, 0);

        SecondStart answered;
        QVERIFY(answered.started());
        QTRY_VERIFY_WITH_TIMEOUT(answered.ended(), 10000);
        answered.Join();
        QCOMPARE(answered.Output(), std::string());
        QCOMPARE(answered.status(), 0);
        QVERIFY(answered.took() < Bound);
        QCOMPARE(raises, 1);
    }
};

QTEST_MAIN(BusyCopyTest)
#include "BusyCopyTest.moc"
