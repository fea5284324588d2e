// What -o FILE does as another user or a signal would try it: no file of the run is readable by
// others while it runs, whoever made FILE; a signal mid-run leaves nothing; a symbolic link is
// written through; names as long as the file system takes work; "-" is standard output; a device
// or FIFO is refused. Also a file that gets shorter while it is read, which fails the run.

#include "CliTestSupport.h"
#include "OutputFile.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Key = "580";

// The cipher text of `blocks` times eight 'p': ECB enciphers every block alike.
std::string HexOfRepeatedBlock(std::size_t blocks) {
    const std::string block =
        TestSupport::OpenSslEncryptTextToHex("pppppppppppppppp", Key).substr(0, 16);
    std::string hex;
    hex.reserve(16 * blocks);
    for (std::size_t i = 0; i < blocks; ++i) hex += block;
    return hex;
}

// A pipe whose write end the test holds, to feed a running tool bit by bit.
class Feed {
public:
    Feed() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        read_ = ends[0];
        write_ = ends[1];
    }
    ~Feed() {
        close(read_);
        Close();
    }
    int ReadEnd() const { return read_; }
    // False when the tool has ended; the SIGPIPE that brings is held back and dropped, so that
    // neither the test nor the tools it starts later inherit an ignored SIGPIPE.
    bool Write(std::string_view bytes) {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        bool whole = true;
        while (whole && !bytes.empty()) {
            const ssize_t written = write(write_, bytes.data(), bytes.size());
            whole = written > 0;
            if (whole) bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
        pthread_sigmask(SIG_UNBLOCK, &pipeSignal, nullptr);
        return whole;
    }
    void Close() {
        if (write_ >= 0) close(write_);
        write_ = -1;
    }

private:
    int read_ = -1;
    int write_ = -1;
};

// What any process does to the files of a directory, as inotify reports it. The tool's own
// /proc/PID/fd would show its files too, but the tool makes itself undumpable, which hides them
// from every user but root; a watch on the directory works for its own user as well. An unnamed
// file (O_TMPFILE) is reported under "#" and its inode number.
class DirectoryWatch {
public:
    explicit DirectoryWatch(const fs::path& directory)
        : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (watch_ < 0 || inotify_add_watch(watch_, directory.c_str(), IN_ALL_EVENTS) < 0) {
            throw std::runtime_error("cannot watch " + directory.string());
        }
    }
    ~DirectoryWatch() { close(watch_); }
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    // Waits, for at most ten seconds, for one of `events` (IN_OPEN, IN_MODIFY, ...) on a file
    // other than `other`; false when none came.
    bool WaitFor(std::uint32_t events, const std::string& other) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        alignas(inotify_event) char buffer[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd readable{watch_, POLLIN, 0};
            if (poll(&readable, 1, 10) <= 0) continue;
            const ssize_t got = read(watch_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & events) != 0 && event->len > 0 && event->name != other) {
                    return true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int watch_;
};

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 07777;
}

// Sets the umask for the length of a scope; the tools started meanwhile inherit it.
class Umask {
public:
    explicit Umask(mode_t mask) : previous_(umask(mask)) {}
    ~Umask() { umask(previous_); }

private:
    mode_t previous_;
};

}  // namespace

// Another user plants FILE, mode 0666, in a shared sticky directory before the victim deciphers
// into it under umask 077. While the run goes on, neither a name in the directory nor a file the
// tool holds open may be readable by group or others; at the end FILE is the victim's, mode 0600.
TEST(CliOutputFile, AnotherUsersFileInASharedDirectoryNeverExposesTheResult) {
    if (geteuid() != 0) GTEST_SKIP() << "planting a file as another user needs root";
    const ScratchDirectory scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0711), 0);
    const fs::path shared = scratch.Path() / "shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string out = (shared / "out.txt").string();
    const pid_t attacker = fork();
    ASSERT_GE(attacker, 0);
    if (attacker == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        umask(0);
        const int planted = open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        _exit(planted >= 0 && write(planted, "planted", 7) == 7 ? 0 : 1);
    }
    int status = 0;
    waitpid(attacker, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(ModeOf(out), 0666U);

    constexpr std::size_t pieces = 16;
    const std::string piece = HexOfRepeatedBlock(1 << 14);  // 256 KiB of digits
    Feed feed;
    const Umask mask(077);
    DirectoryWatch watch(shared);
    RunningCli cli({"-o", out, "--raw", "decrypt"}, feed.ReadEnd(), {KeyVariable(Key)});
    std::size_t openFilesSeen = 0;
    for (std::size_t i = 0; i < pieces; ++i) {
        ASSERT_TRUE(feed.Write(piece));
        if (i == 0) {
            ASSERT_TRUE(watch.WaitFor(IN_OPEN | IN_CREATE, "out.txt"));
        }
        for (const std::string& file : cli.FilesOpenIn(shared)) {
            ++openFilesSeen;
            EXPECT_EQ(ModeOf(file) & 077, 0U) << "the tool writes into a file others can read";
        }
        for (const auto& entry : fs::directory_iterator(shared)) {
            struct stat entryStatus {};
            ASSERT_EQ(lstat(entry.path().c_str(), &entryStatus), 0);
            if (entryStatus.st_uid == 65534) continue;  // the attacker's own file
            EXPECT_EQ(entryStatus.st_mode & 077, 0U) << entry.path() << " is open to others";
        }
    }
    feed.Close();
    const CliRun run = cli.Wait();
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_GT(openFilesSeen, 0U);
    struct stat result {};
    ASSERT_EQ(lstat(out.c_str(), &result), 0);
    EXPECT_EQ(result.st_uid, geteuid());
    EXPECT_EQ(result.st_mode & 07777, 0600U);
    EXPECT_EQ(static_cast<std::size_t>(result.st_size), pieces * piece.size() / 2);
    EXPECT_EQ(fs::directory_iterator(shared)->path().filename(), "out.txt");
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
}

// A signal that ends the tool while it writes leaves no file in the directory, and a FILE that
// was there before as it was.
TEST(CliOutputFile, ASignalMidRunLeavesNothingBehind) {
    const std::string piece = HexOfRepeatedBlock(1 << 14);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
        for (const bool fileExists : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signalNumber)) +
                         (fileExists ? ", FILE exists" : ", new FILE"));
            const ScratchDirectory scratch;
            const std::string out = (scratch.Path() / "new.txt").string();
            if (fileExists) scratch.Write("new.txt", "as it was\n");
            Feed feed;
            DirectoryWatch watch(scratch.Path());
            RunningCli cli({"-o", out, "--raw", "decrypt"}, feed.ReadEnd(), {KeyVariable(Key)});
            ASSERT_TRUE(feed.Write(piece));
            ASSERT_TRUE(watch.WaitFor(IN_OPEN | IN_CREATE, "new.txt"));
            ASSERT_TRUE(feed.Write(piece));
            kill(cli.Pid(), signalNumber);
            EXPECT_EQ(cli.Wait().exitStatus, 128 + signalNumber);
            EXPECT_EQ(scratch.Names(), fileExists ? std::vector<std::string>{"new.txt"}
                                                  : std::vector<std::string>{});
            if (fileExists) {
                EXPECT_EQ(scratch.Read("new.txt"), "as it was\n");
            }
        }
    }
}

// Without unnamed files the result goes into a named temporary file, mode 0600 from the start,
// which the ending signals remove before they end the process and a failure removes as well.
TEST(CliOutputFile, TheNamedTemporaryFileIsPrivateAndGoesWithTheRun) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signalNumber));
        const ScratchDirectory scratch;
        const std::string out = scratch.Write("out", "as it was\n");
        ASSERT_EQ(chmod(out.c_str(), 0644), 0);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            Cli::OutputFile file(out, Cli::OutputFile::Temporary::Named);
            const bool wrote = write(file.Descriptor(), "secret", 6) == 6 && file.Named();
            if (!wrote || write(ready[1], "r", 1) != 1) _exit(1);
            pause();
            _exit(2);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        const std::vector<std::string> names = scratch.Names();
        ASSERT_EQ(names.size(), 2U);
        EXPECT_EQ(names[0].substr(0, 11), ".quillmere-");
        EXPECT_EQ(ModeOf((scratch.Path() / names[0]).string()), 0600U);
        kill(child, signalNumber);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
        EXPECT_EQ(scratch.Names(), std::vector<std::string>{"out"});
        EXPECT_EQ(scratch.Read("out"), "as it was\n");
    }

    const ScratchDirectory scratch;
    const std::string out = (scratch.Path() / "out").string();
    {
        const Cli::OutputFile failed(out, Cli::OutputFile::Temporary::Named);
        EXPECT_EQ(scratch.Names().size(), 1U);
    }
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{});
    const Umask mask(027);
    Cli::OutputFile done(out, Cli::OutputFile::Temporary::Named);
    ASSERT_EQ(write(done.Descriptor(), "whole", 5), 5);
    done.Commit();
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"out"});
    EXPECT_EQ(scratch.Read("out"), "whole");
    EXPECT_EQ(ModeOf(out), 0640U);
}

// The final mode: a FILE of this user's keeps its mode within what the umask allows a new file.
TEST(CliOutputFile, TheFinalModeComesFromTheUmaskAndAFileOfOurOwn) {
    const struct {
        const char* name;
        mode_t existing;  // 0: no FILE before
        mode_t mask;
        mode_t result;
    } cases[] = {
        {"new file, umask 022", 0, 022, 0644},
        {"new file, umask 077", 0, 077, 0600},
        {"own private file", 0600, 022, 0600},
        {"own file, group may read", 0640, 022, 0640},
        {"own file open to all, umask 077", 0666, 077, 0600},
        {"own executable file", 0755, 022, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDirectory scratch;
        const std::string out = (scratch.Path() / "out").string();
        if (c.existing != 0) {
            scratch.Write("out", "before");
            ASSERT_EQ(chmod(out.c_str(), c.existing), 0);
        }
        const Umask mask(c.mask);
        const CliRun run = RunCli({"-o", out, "encrypt"}, "hello", {KeyVariable(Key)});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(ModeOf(out), c.result);
    }
}

// A link is followed to its last target, which is replaced in its own directory; the links stay.
TEST(CliOutputFile, ASymbolicLinkIsWrittenThrough) {
    const std::string hex = TestSupport::OpenSslEncryptTextToHex("hello", Key) + "\n";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name, target
        std::string target;  // the file the result must reach, under the scratch directory
    } cases[] = {
        {"a link beside its target", {{"link.hex", "target.hex"}}, "target.hex"},
        {"a relative link into another directory",
         {{"link.hex", "elsewhere/target.hex"}},
         "elsewhere/target.hex"},
        {"a link to a link",
         {{"link.hex", "second"}, {"second", "elsewhere/target.hex"}},
         "elsewhere/target.hex"},
        {"a dangling link", {{"link.hex", "elsewhere/made.hex"}}, "elsewhere/made.hex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDirectory scratch;
        fs::create_directory(scratch.Path() / "elsewhere");
        scratch.Write("target.hex", "old");
        scratch.Write("elsewhere/target.hex", "old");
        for (const auto& [name, target] : c.links)
            fs::create_symlink(target, scratch.Path() / name);
        const std::string link = (scratch.Path() / "link.hex").string();
        const CliRun run = RunCli({"-o", link, "encrypt"}, "hello", {KeyVariable(Key)});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(scratch.Read(c.target), hex);
        for (const auto& [name, target] : c.links) {
            EXPECT_TRUE(fs::is_symlink(scratch.Path() / name)) << name;
            EXPECT_EQ(fs::read_symlink(scratch.Path() / name), target);
        }
        for (const fs::path& directory : {scratch.Path(), scratch.Path() / "elsewhere"}) {
            for (const auto& entry : fs::directory_iterator(directory)) {
                EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry;
            }
        }
    }
}

// -o takes its value whatever it begins with; "-" is standard output; names up to the file
// system's limit work; what takes no rename is refused with the way out.
TEST(CliOutputFile, NamesDevicesAndStandardOutput) {
    const std::string hex = TestSupport::OpenSslEncryptTextToHex("hello", Key) + "\n";
    const ScratchDirectory scratch;
    const std::string longest(255, 'n');
    ASSERT_EQ(mkfifo((scratch.Path() / "fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string output;  // relative to the scratch directory unless absolute or "-"
        int exitStatus;
        std::string out;
        std::string err;
        std::string made;  // the file that must hold the result
    } cases[] = {
        {"a name that looks like an option", "-h", 0, "", "", "-h"},
        {"a name of 255 bytes", longest, 0, "", "", longest},
        {"standard output", "-", 0, hex, "", ""},
        {"a device", "/dev/null", 1, "",
         "quillmere-cli: '/dev/null' is not a regular file; write to standard output (-o -) "
         "instead\n",
         ""},
        {"a FIFO", "fifo", 1, "",
         "quillmere-cli: 'fifo' is not a regular file; write to standard output (-o -) instead\n",
         ""},
        {"a name too long", longest + "n", 1, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tool runs in the scratch directory, so that relative names land there.
        const std::string previous = fs::current_path();
        fs::current_path(scratch.Path());
        const CliRun run = RunCli({"-o", c.output, "encrypt"}, "hello", {KeyVariable(Key)});
        fs::current_path(previous);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
        EXPECT_EQ(run.out, c.out);
        if (c.exitStatus == 0 || !c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        }
        if (!c.made.empty()) {
            EXPECT_EQ(scratch.Read(c.made), hex);
        }
    }
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"-h", "fifo", longest}));
}

// A file that gets shorter while the tool reads it fails the run in every mode, with the same
// message, and leaves no output; the tool has begun to write when the file is cut.
TEST(CliOutputFile, AFileThatGetsShorterFailsTheRunInEveryMode) {
    const std::string text(64 << 20, 'p');
    const std::string hex = HexOfRepeatedBlock(4 << 20);
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const std::string& content;
        std::string what;
    } cases[] = {
        {"text encrypt", {"encrypt"}, text, "the message"},
        {"raw encrypt", {"--raw", "encrypt"}, text, "the message"},
        {"text decrypt", {"decrypt"}, hex, "the cipher text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDirectory scratch;
        const std::string in = scratch.Write("in", c.content);
        const std::string out = (scratch.Path() / "out").string();
        std::vector<std::string> arguments = {"-o", out};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.push_back(in);
        const int stdinDescriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
        DirectoryWatch watch(scratch.Path());
        RunningCli cli(arguments, stdinDescriptor, {KeyVariable(Key)});
        close(stdinDescriptor);
        // Cut the file once the tool has written part of its result.
        ASSERT_TRUE(watch.WaitFor(IN_MODIFY, "in")) << "the tool never began to write";
        ASSERT_EQ(truncate(in.c_str(), 1 << 10), 0);
        const CliRun run = cli.Wait();
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, "quillmere-cli: cannot read " + c.what +
                               ": the file got shorter while it was read\n");
        EXPECT_EQ(scratch.Names(), std::vector<std::string>{"in"});
    }
}
