#include "CliTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, got);
    return content;
}

std::string Hex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        hex += Digits[static_cast<unsigned char>(c) >> 4];
        hex += Digits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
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
        // Opened after setsid and without O_NOCTTY, the terminal becomes the child's controlling one.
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
    const int spawned = posix_spawn(&child, QUILLMERE_CLI, &actions, &attributes, argv.data(), envp.data());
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

std::string KeyVariable(std::string_view key) { return "QUILLMERE_KEY=" + std::string(key); }
