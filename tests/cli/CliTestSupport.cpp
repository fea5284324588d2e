#include "CliTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

TemporaryFile FileHolding(std::string_view content) {
    TemporaryFile file(std::tmpfile());
    EXPECT_EQ(std::fwrite(content.data(), 1, content.size(), file.get()), content.size());
    std::fflush(file.get());
    std::rewind(file.get());
    return file;
}

std::string ContentOf(std::FILE* file) {
    std::rewind(file);
    std::string content;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        content.append(buffer, got);
    return content;
}

const char* NameOf(Source source) {
    return source == Source::File ? "file" : "pipe";
}

InputHolding::InputHolding(Source source, std::string content) {
    if (source == Source::File) {
        file_ = FileHolding(content);
        descriptor_ = fileno(file_.get());
        return;
    }
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
    descriptor_ = ends[0];
    writer_ = std::thread([writeEnd = ends[1], content = std::move(content)] {
        // A stream that fails stops reading; the write then fails with EPIPE rather than the
        // signal ending the test.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        for (std::string_view rest = content; !rest.empty();) {
            const ssize_t written = write(writeEnd, rest.data(), rest.size());
            if (written < 0) break;
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        close(writeEnd);
    });
}

InputHolding::~InputHolding() {
    if (!writer_.joinable()) return;
    close(descriptor_);
    writer_.join();
}

CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input,
              const std::vector<std::string>& environment, const std::string& terminal) {
    const TemporaryFile in = FileHolding(input);
    const TemporaryFile out(std::tmpfile());
    const TemporaryFile err(std::tmpfile());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(in.get()), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(err.get()), STDERR_FILENO);
    if (!terminal.empty()) {
        // Opened after setsid and without O_NOCTTY, the terminal becomes the child's controlling
        // one.
        posix_spawn_file_actions_addopen(&actions, 3, terminal.c_str(), O_RDWR, 0);
        posix_spawn_file_actions_addclose(&actions, 3);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    std::vector<std::string> argumentStrings{QUILLMERE_CLI};
    argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : argumentStrings) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environmentStrings = environment;
    std::vector<char*> envp;
    for (auto& variable : environmentStrings) envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t child;
    const int spawned =
        posix_spawn(&child, QUILLMERE_CLI, &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << QUILLMERE_CLI;
        return {-1, {}, {}};
    }
    int status = 0;
    waitpid(child, &status, 0);
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const bool coreDumped = WIFSIGNALED(status) && WCOREDUMP(status);
    return {exitStatus, ContentOf(out.get()), ContentOf(err.get()), coreDumped};
}

std::string KeyVariable(std::string_view key) {
    return "QUILLMERE_KEY=" + std::string(key);
}
