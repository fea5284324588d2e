// The key prompt of the built quillmere-cli on a pseudo-terminal, with the test as the user at
// the keyboard: echo stays off while a key is typed, also across a stop (Ctrl-Z) and a
// continue (fg) under a shell's job control; the terminal gets its own settings back on every way
// out; enciphering asks twice; a signal at the prompt writes no core file.

#include "CliTestSupport.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// A pseudo-terminal: the master side is the user's keyboard and screen; the slave's path is
// handed to the tool as its controlling terminal. The test holds the slave open too, so that
// reading the master waits for output rather than fails while the tool has not opened it yet.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        path_ = ptsname(master_);
        slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        CloseSlave();
        if (master_ >= 0) close(master_);
    }
    bool Ok() const { return slave_ >= 0; }
    int Master() const { return master_; }
    const std::string& Path() const { return path_; }
    void CloseSlave() {
        if (slave_ >= 0) close(slave_);
        slave_ = -1;
    }
    // Whether the terminal echoes what is typed.
    bool Echoes() const {
        termios settings{};
        tcgetattr(slave_, &settings);
        return (settings.c_lflag & ECHO) != 0;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// Reads the screen until it shows `prompt`, for at most ten seconds; false if it never does.
bool WaitFor(int master, const std::string& prompt, std::string& screen) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (screen.find(prompt) == std::string::npos) {
        pollfd ready{master, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline || poll(&ready, 1, 100) < 0) return false;
        if (ready.revents == 0) continue;
        char buffer[256];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) return false;
        screen.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// What the screen shows from now until the tool has closed the terminal.
std::string RestOfScreen(int master) {
    std::string screen;
    char buffer[256];
    for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;)
        screen.append(buffer, static_cast<std::size_t>(got));
    return screen;
}

struct Answer {
    std::string prompt;
    std::string typed;  // a line break follows
};

// The user, in a child process: answers each prompt in turn, then watches the screen. Exits 0
// when every prompt came and the screen never showed `secret`.
pid_t StartTypist(PseudoTerminal& terminal, const std::vector<Answer>& answers,
                  const std::string& secret) {
    const pid_t typist = fork();
    if (typist != 0) return typist;
    terminal.CloseSlave();
    const int master = terminal.Master();
    std::string screen;
    for (const Answer& answer : answers) {
        if (!WaitFor(master, answer.prompt, screen)) _exit(1);
        screen.erase(0, screen.find(answer.prompt) + answer.prompt.size());
        const std::string line = answer.typed + "\n";
        if (write(master, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(1);
    }
    screen += RestOfScreen(master);
    _exit(screen.find(secret) == std::string::npos ? 0 : 2);
}

int TypistStatus(pid_t typist) {
    int status = 0;
    waitpid(typist, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(CliPrompt, AsksTwiceToEncipherOnceToDecipherAndRefusesWhatDoesNotFit) {
    const std::string hex = TestSupport::OpenSslEncryptTextToHex("prompted", "580");
    const struct {
        const char* name;
        std::string command;
        std::string input;
        std::vector<Answer> answers;
        int exitStatus;
        std::string out;
        std::string err;
    } cases[] = {
        {"encrypt asks twice",
         "encrypt",
         "prompted",
         {{"Key: ", "580"}, {"Key again: ", "580"}},
         0,
         hex + "\n",
         ""},
        {"decrypt asks once", "decrypt", hex, {{"Key: ", "580"}}, 0, "prompted", ""},
        {"two different keys",
         "encrypt",
         "prompted",
         {{"Key: ", "580"}, {"Key again: ", "581"}},
         1,
         "",
         "quillmere-cli: the two keys typed differ\n"},
        {"Enter alone",
         "decrypt",
         hex,
         {{"Key: ", ""}},
         1,
         "",
         "quillmere-cli: the key from the terminal is empty once blanks are trimmed\n"},
        {"blanks alone",
         "encrypt",
         "prompted",
         {{"Key: ", "  "}, {"Key again: ", "  "}},
         1,
         "",
         "quillmere-cli: the key from the terminal is empty once blanks are trimmed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.Ok());
        const pid_t typist = StartTypist(terminal, c.answers, "580");
        const CliRun run = RunCli({c.command}, c.input, {}, terminal.Path());
        EXPECT_TRUE(terminal.Echoes()) << "the terminal was left without echo";
        terminal.CloseSlave();
        EXPECT_EQ(TypistStatus(typist), 0) << "a prompt never came, or the key was echoed";
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// Ctrl-Z at the prompt, then fg, under a shell's job control: stopped, the tool hands the shell
// the terminal with echo on; continued, it turns echo off again before the key is typed.
TEST(CliPrompt, EchoStaysOffAcrossStopAndContinue) {
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.Ok());
    const TemporaryFile message = FileHolding("stopped and continued");
    const TemporaryFile out(std::tmpfile());
    int continued[2];
    ASSERT_EQ(pipe(continued), 0);

    // The shell: leads a session on the terminal, runs the tool as a foreground job and brings it
    // back with fg when it stops. Exit status 0 when all went as it should.
    const pid_t shell = fork();
    ASSERT_GE(shell, 0);
    if (shell == 0) {
        terminal.CloseSlave();
        setsid();
        const int tty = open(terminal.Path().c_str(), O_RDWR);
        if (tty < 0) _exit(20);
        signal(SIGTTOU, SIG_IGN);
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            tcsetpgrp(tty, getpid());
            signal(SIGTTOU, SIG_DFL);
            dup2(fileno(message.get()), STDIN_FILENO);
            dup2(fileno(out.get()), STDOUT_FILENO);
            close(tty);
            char* argv[] = {const_cast<char*>(QUILLMERE_CLI), const_cast<char*>("encrypt"),
                            nullptr};
            char* envp[] = {nullptr};
            execve(QUILLMERE_CLI, argv, envp);
            _exit(21);
        }
        setpgid(job, job);
        int status = 0;
        waitpid(job, &status, WUNTRACED);
        if (!WIFSTOPPED(status)) _exit(10);
        tcsetpgrp(tty, getpgrp());
        termios settings{};
        tcgetattr(tty, &settings);
        const bool echoWhileStopped = (settings.c_lflag & ECHO) != 0;
        // fg: the job gets the terminal back and goes on.
        tcsetpgrp(tty, job);
        kill(-job, SIGCONT);
        if (write(continued[1], "c", 1) != 1) _exit(22);
        waitpid(job, &status, 0);
        tcgetattr(tty, &settings);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) _exit(11);
        if (!echoWhileStopped) _exit(12);
        if ((settings.c_lflag & ECHO) == 0) _exit(13);
        _exit(0);
    }
    close(continued[1]);
    // On a failed check the shell is killed; its terminal's hang-up then ends the tool.
    struct EndShell {
        pid_t shell;
        ~EndShell() {
            if (shell > 0 && kill(shell, SIGKILL) == 0) waitpid(shell, nullptr, 0);
        }
    } endShell{shell};

    std::string screen;
    ASSERT_TRUE(WaitFor(terminal.Master(), "Key: ", screen));
    ASSERT_EQ(write(terminal.Master(), "\x1A", 1), 1);  // Ctrl-Z
    char signal = 0;
    ASSERT_EQ(read(continued[0], &signal, 1), 1) << "the tool did not stop";
    close(continued[0]);
    // The user types once the job runs again; by then echo must be off.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (terminal.Echoes() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(terminal.Echoes()) << "echo stayed on after the job was continued";
    screen.clear();
    ASSERT_EQ(write(terminal.Master(), "580\n", 4), 4);
    ASSERT_TRUE(WaitFor(terminal.Master(), "Key again: ", screen));
    ASSERT_EQ(write(terminal.Master(), "580\n", 4), 4);

    int status = 0;
    waitpid(shell, &status, 0);
    endShell.shell = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: never stopped, 11: failed, 12: echo off while stopped, "
           "13: echo off at the end";
    terminal.CloseSlave();
    screen += RestOfScreen(terminal.Master());
    EXPECT_EQ(screen.find("580"), std::string::npos) << "the key was echoed";
    EXPECT_EQ(ContentOf(out.get()),
              TestSupport::OpenSslEncryptTextToHex("stopped and continued", "580") + "\n");
}

// A signal that would write a core file ends the tool at the prompt without one, and the
// terminal gets echo back.
TEST(CliPrompt, QuitAtThePromptWritesNoCoreFile) {
    rlimit core{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &core), 0);
    if (core.rlim_max == 0) GTEST_SKIP() << "core files are forbidden here anyway";
    const rlimit allowed{core.rlim_max, core.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &allowed), 0);

    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.Ok());
    // The user types half a key and presses Ctrl-\ (quit).
    const pid_t typist = fork();
    ASSERT_GE(typist, 0);
    if (typist == 0) {
        terminal.CloseSlave();
        std::string screen;
        if (!WaitFor(terminal.Master(), "Key: ", screen)) _exit(1);
        _exit(write(terminal.Master(), "58\x1C", 3) == 3 ? 0 : 1);
    }
    const CliRun run = RunCli({"decrypt"}, "", {}, terminal.Path());
    setrlimit(RLIMIT_CORE, &core);
    EXPECT_EQ(TypistStatus(typist), 0);
    EXPECT_EQ(run.exitStatus, 128 + SIGQUIT);
    EXPECT_FALSE(run.coreDumped) << "a core file holds what the key prompt read";
    EXPECT_TRUE(terminal.Echoes());
}

// Any signal whose default action ends the process, not only those a user sends from the
// keyboard, ends the tool at the prompt with the terminal's echo back on.
TEST(CliPrompt, EverySignalThatEndsTheToolGivesTheTerminalBack) {
    for (const int signalNumber : {SIGUSR1, SIGUSR2, SIGALRM, SIGTERM, SIGHUP, SIGPIPE, SIGPROF,
                                   SIGVTALRM, SIGXCPU, SIGRTMIN, SIGRTMAX}) {
        SCOPED_TRACE(strsignal(signalNumber));
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.Ok());
        // The user, who sees the prompt, sends the signal to the session that owns the terminal:
        // the tool leads a session of its own.
        const pid_t sender = fork();
        ASSERT_GE(sender, 0);
        if (sender == 0) {
            terminal.CloseSlave();
            std::string screen;
            if (!WaitFor(terminal.Master(), "Key: ", screen)) _exit(1);
            const pid_t session = tcgetsid(terminal.Master());
            _exit(session > 0 && kill(session, signalNumber) == 0 ? 0 : 1);
        }
        const CliRun run = RunCli({"decrypt"}, "", {}, terminal.Path());
        EXPECT_EQ(TypistStatus(sender), 0) << "the prompt never came";
        EXPECT_EQ(run.exitStatus, 128 + signalNumber);
        EXPECT_TRUE(terminal.Echoes()) << "the terminal was left without echo";
    }
}
