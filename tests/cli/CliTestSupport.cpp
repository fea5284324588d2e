/*
 * Runs the built tool as a child process and collects its exit status and output. RunCli and
 * RunCliOn spawn it and wait in one call, while RunningCli spawns in its constructor and leaves
 * the wait to Wait or the destructor. Captured output goes to temporary files, not pipes, so the
 * child cannot block on a full pipe while the test waits for it. Parent and child share the offset
 * of these files, which is why they are rewound before each side reads.
 */
#include "CliTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>

TemporaryFile FileHolding(std::string_view content) {
    TemporaryFile file(std::tmpfile());
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_EQ(std::fwrite(content.data(), 1, content.size(), file.get()), content.size());
    // The child reads the descriptor, not this stdio stream, so the bytes must have left the
    // buffer and the offset must be back at 0 before the file is handed over.
    std::fflush(file.get());
    std::rewind(file.get());
    return file;
}

// The rewind is needed because the child's writes moved the shared offset to the end. The file
// stays open and remains the caller's.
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

// For a file, descriptor_ is borrowed from file_, which closes it. For a pipe, this object owns
// the read end and the thread owns the write end.
InputHolding::InputHolding(Source source, std::string content) {
    if (source == Source::File) {
        file_ = FileHolding(content);
        descriptor_ = fileno(file_.get());
        return;
    }
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
    descriptor_ = ends[0];
    // A pipe holds only a limited amount, so writing a long content on the calling thread would
    // block before anyone could read. The closure owns the content, which keeps the view below
    // valid.
    writer_ = std::thread([writeEnd = ends[1], content = std::move(content)] {
        // A stream that fails stops reading; the write then fails with EPIPE rather than the
        // signal ending the test.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        // A write may take only part of the rest: if 65536 of 100000 bytes go out, the next round
        // offers the remaining 34464.
        for (std::string_view rest = content; !rest.empty();) {
            const ssize_t written = write(writeEnd, rest.data(), rest.size());
            if (written < 0) break;
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        // Reached after a failed write too. Until the write end is closed, the reader sees no end
        // of input.
        close(writeEnd);
    });
}

// A joinable writer marks the pipe case; for a file, closing here would close the descriptor a
// second time. The close must come before the join, or a writer blocked on a full pipe would never
// return.
InputHolding::~InputHolding() {
    if (!writer_.joinable()) return;
    close(descriptor_);
    writer_.join();
}

namespace {

// Starts the built tool with the three standard descriptors given, in a session of its own; with
// the path of a terminal, that terminal becomes its controlling terminal. -1 when it cannot start.
pid_t SpawnCli(const std::vector<std::string>& arguments, int in, int out, int err,
               const std::vector<std::string>& environment, const std::string& terminal) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order added. So out must not be descriptor 0, nor err 0
    // or 1, as those have been replaced by the time they are copied.
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    if (!terminal.empty()) {
        // Opened after setsid and without O_NOCTTY, the terminal becomes the child's controlling
        // one.
        posix_spawn_file_actions_addopen(&actions, 3, terminal.c_str(), O_RDWR, 0);
        // The session keeps its controlling terminal after this descriptor is closed.
        posix_spawn_file_actions_addclose(&actions, 3);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The new session starts before the file actions run, so the child has already left the test's
    // own terminal when it opens the one given.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    // The spawn call wants pointers to writable characters, hence the copies. The pointers are
    // taken only once the vector is full, because growing it would move the strings. The first
    // entry is the program's own name.
    std::vector<std::string> argumentStrings{QUILLMERE_CLI};
    argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : argumentStrings) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Nothing is inherited from the test's environment: an empty list gives the child an array
    // that holds only the closing null.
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
        // Marks the test as failed but does not stop it, so callers must check for -1 before they
        // wait.
        ADD_FAILURE() << "cannot start " << QUILLMERE_CLI;
        return -1;
    }
    return child;
}

CliRun WaitForCli(pid_t child, std::FILE* out, std::FILE* err) {
    int status = 0;
    // A signal handled by the test can interrupt the wait; only that case is tried again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Follows the shell's convention: a tool ended by SIGKILL, signal 9, gives 137.
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const bool coreDumped = WIFSIGNALED(status) && WCOREDUMP(status);
    return {exitStatus, ContentOf(out), ContentOf(err), coreDumped};
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input,
              const std::vector<std::string>& environment, const std::string& terminal) {
    const TemporaryFile in = FileHolding(input);
    const TemporaryFile out(std::tmpfile());
    const TemporaryFile err(std::tmpfile());
    const pid_t child = SpawnCli(arguments, fileno(in.get()), fileno(out.get()), fileno(err.get()),
                                 environment, terminal);
    if (child < 0) return {-1, {}, {}};
    return WaitForCli(child, out.get(), err.get());
}

CliRun RunCliOn(const std::vector<std::string>& arguments, int input, int output,
                const std::vector<std::string>& environment) {
    // Not handed to the child; it only gives WaitForCli an empty file to read.
    const TemporaryFile out(std::tmpfile());
    const TemporaryFile err(std::tmpfile());
    const pid_t child = SpawnCli(arguments, input, output, fileno(err.get()), environment, {});
    if (child < 0) return {-1, {}, {}};
    return WaitForCli(child, out.get(), err.get());
}

RunningCli::RunningCli(const std::vector<std::string>& arguments, int input,
                       const std::vector<std::string>& environment)
    : out_(std::tmpfile()), err_(std::tmpfile()) {
    pid_ = SpawnCli(arguments, input, fileno(out_.get()), fileno(err_.get()), environment, {});
}

// A pid_ of -1 must not reach kill, which would take it as every process the test may signal. The
// wait after the kill reaps the child so that no zombie stays.
RunningCli::~RunningCli() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

// Returns the /proc entries and not their targets, so a file without a name can still be opened
// through them. The directory must be absolute and free of symbolic links, as the kernel reports
// its targets that way.
std::vector<std::string> RunningCli::FilesOpenIn(const std::filesystem::path& directory) const {
    std::vector<std::string> files;
    std::error_code ignored;
    // The slash keeps a sibling out: /tmp/a would otherwise match /tmp/ab/file.
    const std::string prefix = directory.string() + "/";
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", ignored)) {
        const auto target = std::filesystem::read_symlink(entry.path(), ignored);
        // The tool may close a descriptor between the listing and this read; such an entry is
        // skipped.
        if (!ignored && target.string().starts_with(prefix)) files.push_back(entry.path());
    }
    return files;
}

CliRun RunningCli::Wait() {
    if (pid_ <= 0) return {-1, {}, {}};
    const pid_t child = pid_;
    // Cleared so that the destructor cannot signal a process that has since been given the same
    // number; a second Wait returns -1.
    pid_ = -1;
    return WaitForCli(child, out_.get(), err_.get());
}

ScratchDirectory::ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmere-cli-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // string.
    path_ = mkdtemp(pattern.data());
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The overload with an error code is used because a destructor must not throw.
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::Write(const std::string& name, std::string_view content) const {
    const std::filesystem::path file = path_ / name;
    // The unnamed stream is closed at the end of this statement, so the content is written out
    // before the path is returned. An existing file is cut and refilled.
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
}

std::string ScratchDirectory::Read(const std::string& name) const {
    std::FILE* file = std::fopen((path_ / name).c_str(), "rb");
    if (file == nullptr) return "(missing)";
    std::string content = ContentOf(file);
    std::fclose(file);
    return content;
}

std::vector<std::string> ScratchDirectory::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename());
    // The iterator gives entries in no fixed order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string KeyVariable(std::string_view key) {
    // An empty key still gives an entry, so the variable is set but empty, which is not the same
    // as leaving it out.
    return "QUILLMERE_KEY=" + std::string(key);
}
