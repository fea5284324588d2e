// Where -o's name leads: standard output by any of its names, written in place whatever it is and
// never renamed over; another process entry under /proc refused; and symbolic links followed only
// as the kernel's fs.protected_symlinks allows, whatever the machine's setting, so that another
// user's link in a shared directory cannot choose the file the tool writes.

#include "CliTestSupport.h"
#include "TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Key = "580";
const std::string Hex = TestSupport::OpenSslEncryptTextToHex("hello", Key) + "\n";

ino_t InodeOf(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 ? status.st_ino : 0;
}

// All a descriptor gives until its writers are gone.
std::string Drain(int descriptor) {
    std::string content;
    char buffer[256];
    for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) > 0;)
        content.append(buffer, static_cast<std::size_t>(got));
    return content;
}

// Makes a symbolic link as the user nobody (65534), as another user of a shared directory would.
bool LinkAsAnotherUser(const std::string& target, const fs::path& link) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        _exit(symlink(target.c_str(), link.c_str()) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// -o with a name of standard output writes the result there, as -o - does: into a file the
// shell opened for append, what the file held and what follows stay, and the file is the same
// file (no rename over it); into a pipe and a terminal it arrives as written.
TEST(CliOutputNames, StandardOutputByAnyOfItsNamesIsWrittenInPlace) {
    const ScratchDirectory scratch;
    const std::string log = (scratch.Path() / "log.txt").string();
    fs::create_symlink("/dev/stdout", scratch.Path() / "to-stdout");
    fs::create_symlink("/proc/self/fd/1", scratch.Path() / "to-fd-1");
    enum class Output { AppendedFile, Pipe, Terminal };
    const struct {
        const char* name;
        Output output;
        std::string destination;
    } cases[] = {
        {"/dev/stdout into a file opened for append", Output::AppendedFile, "/dev/stdout"},
        {"/dev/fd/1 into a file opened for append", Output::AppendedFile, "/dev/fd/1"},
        {"/proc/self/fd/1 into a file opened for append", Output::AppendedFile, "/proc/self/fd/1"},
        {"a link to /dev/stdout", Output::AppendedFile, (scratch.Path() / "to-stdout").string()},
        {"a link to /proc/self/fd/1", Output::AppendedFile, (scratch.Path() / "to-fd-1").string()},
        {"the file that standard output is", Output::AppendedFile, log},
        {"/dev/stdout into a pipe", Output::Pipe, "/dev/stdout"},
        {"/proc/self/fd/1 into a pipe", Output::Pipe, "/proc/self/fd/1"},
        {"/dev/stdout on a terminal", Output::Terminal, "/dev/stdout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFile in = FileHolding("hello");
        int readEnd = -1;
        int output = -1;
        if (c.output == Output::AppendedFile) {
            scratch.Write("log.txt", "line1\n");
            output = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            ASSERT_EQ(write(output, "before\n", 7), 7);
        } else if (c.output == Output::Pipe) {
            int ends[2];
            ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
            readEnd = ends[0];
            output = ends[1];
        } else {
            readEnd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            ASSERT_TRUE(readEnd >= 0 && grantpt(readEnd) == 0 && unlockpt(readEnd) == 0);
            output = open(ptsname(readEnd), O_RDWR | O_NOCTTY | O_CLOEXEC);
            ASSERT_GE(output, 0);
        }
        const ino_t inode = InodeOf(output);
        const CliRun run = RunCliOn({"-o", c.destination, "encrypt"}, fileno(in.get()), output,
                                    {KeyVariable(Key)});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.err, "");
        if (c.output == Output::AppendedFile) {
            ASSERT_EQ(write(output, "after\n", 6), 6);
            EXPECT_EQ(InodeOf(output), inode);
            close(output);
            EXPECT_EQ(scratch.Read("log.txt"), "line1\nbefore\n" + Hex + "after\n");
        } else if (c.output == Output::Pipe) {
            close(output);
            EXPECT_EQ(Drain(readEnd), Hex);
            close(readEnd);
        } else {
            // The terminal writes each line break as CR LF. A run that wrote nothing there
            // must fail the test, not hold it up.
            pollfd ready{readEnd, POLLIN, 0};
            char shown[64] = {};
            const ssize_t got = poll(&ready, 1, 5000) == 1 ? read(readEnd, shown, sizeof shown) : 0;
            EXPECT_EQ(std::string(shown, got > 0 ? static_cast<std::size_t>(got) : 0),
                      Hex.substr(0, Hex.size() - 1) + "\r\n");
            close(output);
            close(readEnd);
        }
        EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"log.txt", "to-fd-1", "to-stdout"}));
    }
}

// Any other entry of the process under /proc is no file to replace: refused in one line, with
// nothing written anywhere.
TEST(CliOutputNames, AnotherDescriptorIsRefused) {
    const ScratchDirectory scratch;
    fs::create_symlink("/dev/fd/2", scratch.Path() / "to-fd-2");
    const std::string link = (scratch.Path() / "to-fd-2").string();
    for (const std::string& destination : std::vector<std::string>{
             "/dev/fd/0", "/dev/fd/2", "/dev/stderr", "/proc/self/fd/2", "/proc/self/fd/9", link}) {
        SCOPED_TRACE(destination);
        const CliRun run = RunCli({"-o", destination, "encrypt"}, "hello", {KeyVariable(Key)});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "quillmere-cli: '" + destination +
                               "' is not standard output, the one open file -o can name; name "
                               "the file itself, or write to standard output (-o -)\n");
    }
}

// In a directory that is sticky and writable by all, a link (dangling or not) of a user who is
// neither this one nor the directory's owner is refused wherever it stands on the way, naming it,
// and nothing is written; links the rule allows are followed.
TEST(CliOutputNames, AnotherUsersLinkInASharedDirectoryIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "making a link as another user needs root";
    const ScratchDirectory scratch;
    const fs::path& root = scratch.Path();
    ASSERT_EQ(chmod(root.c_str(), 0711), 0);
    // shared/: sticky, writable by all, root's; theirs/: the same, the other user's; open/:
    // writable by all but not sticky.
    for (const char* directory : {"shared", "theirs", "open"}) {
        ASSERT_EQ(mkdir((root / directory).c_str(), 0700), 0);
        ASSERT_EQ(
            chmod((root / directory).c_str(), directory == std::string("open") ? 0777 : 01777), 0);
    }
    ASSERT_EQ(chown((root / "theirs").c_str(), 65534, 65534), 0);
    const std::string refusal =
        "': another user's link in a sticky directory that all may write to\n";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> theirLinks;  // name, target
        std::vector<std::pair<std::string, std::string>> ourLinks;
        std::string destination;  // under the scratch directory
        std::string refused;      // the link named, under the scratch directory; empty: followed
    } cases[] = {
        {"their link to our file",
         {{"shared/out.hex", "../notes.txt"}},
         {},
         "shared/out.hex",
         "shared/out.hex"},
        {"their dangling link",
         {{"shared/out.hex", "../made.hex"}},
         {},
         "shared/out.hex",
         "shared/out.hex"},
        {"their link as a later hop",
         {{"shared/out.hex", "../notes.txt"}},
         {{"mine.hex", "shared/out.hex"}},
         "mine.hex",
         "shared/out.hex"},
        {"their link to a directory on the way",
         {{"shared/dir", ".."}},
         {},
         "shared/dir/notes.txt",
         "shared/dir"},
        {"our own link in the shared directory",
         {},
         {{"shared/out.hex", "../notes.txt"}},
         "shared/out.hex",
         ""},
        {"the directory owner's link",
         {{"theirs/out.hex", "../notes.txt"}},
         {},
         "theirs/out.hex",
         ""},
        {"their link where the directory is not sticky",
         {{"open/out.hex", "../notes.txt"}},
         {},
         "open/out.hex",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* directory : {"shared", "theirs", "open"}) {
            for (const auto& entry : fs::directory_iterator(root / directory)) fs::remove(entry);
        }
        scratch.Write("notes.txt", "our notes\n");
        for (const auto& [name, target] : c.theirLinks)
            ASSERT_TRUE(LinkAsAnotherUser(target, root / name));
        for (const auto& [name, target] : c.ourLinks) fs::create_symlink(target, root / name);
        const CliRun run =
            RunCli({"-o", (root / c.destination).string(), "encrypt"}, "hello", {KeyVariable(Key)});
        if (c.refused.empty()) {
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_EQ(scratch.Read("notes.txt"), Hex);
        } else {
            EXPECT_EQ(run.exitStatus, 1);
            EXPECT_EQ(run.err,
                      "quillmere-cli: not following '" + (root / c.refused).string() + refusal);
            EXPECT_EQ(scratch.Read("notes.txt"), "our notes\n");
            EXPECT_FALSE(fs::exists(root / "made.hex"));
        }
        for (const auto& [name, target] : c.theirLinks) EXPECT_TRUE(fs::is_symlink(root / name));
    }
}
