// The built quillmere-cli tells a user who types the input at a terminal how to end it, on one
// line of standard error, and stays silent when the input comes from a pipe or a named file.

#include "CliTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view Hint = "quillmere-cli: reading from the terminal, end with Ctrl-D\n";

struct TerminalRun {
    int exitStatus = -1;
    std::string err;
};

// Runs the tool with a pseudo-terminal as its standard input (and controlling terminal), types
// "hello", Enter and Ctrl-D there, and gives its exit status and standard error.
TerminalRun RunOnTerminal(const std::vector<std::string>& arguments) {
    TerminalRun run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
    const std::string slavePath = ptsname(master);
    // Held open by the test too, so that what is typed waits in the terminal for the tool.
    const int slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    const TemporaryFile out(std::tmpfile());
    const TemporaryFile err(std::tmpfile());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, slavePath.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(err.get()), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<std::string> strings{QUILLMERE_CLI};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : strings) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::string key = KeyVariable("580");
    char* envp[] = {key.data(), nullptr};
    pid_t child = -1;
    const int spawned =
        posix_spawn(&child, QUILLMERE_CLI, &actions, &attributes, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned == 0) {
        const std::string typed = "hello\n\x04";
        if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
            kill(child, SIGKILL);
        }
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) kill(child, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.err = ContentOf(err.get());
    }
    close(slave);
    close(master);
    return run;
}

TEST(CliTerminalHint, OnStandardInputFromATerminalOnly) {
    char path[] = "/tmp/quillmere-hint-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, "hello", 5), 5);
    close(file);
    struct Case {
        std::vector<std::string> arguments;
        std::string_view err;
    };
    const Case cases[] = {
        {{"encrypt"}, Hint},
        {{"encrypt", "-"}, Hint},
        {{"encrypt", path}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const TerminalRun run = RunOnTerminal(c.arguments);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.err, c.err);
    }
    unlink(path);

    const CliRun piped = RunCli({"encrypt"}, "hello", {KeyVariable("580")});
    EXPECT_EQ(piped.exitStatus, 0);
    EXPECT_EQ(piped.err, "");
}

}  // namespace
