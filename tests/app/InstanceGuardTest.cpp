// The single-instance guard between real processes. Every Acquire runs in a forked child that
// reports its outcome through a pipe and then holds what it got until it is released or killed, so
// the test process itself never takes a guard. Each test works in a temporary runtime directory
// and a temporary TMPDIR, never in the session's own.

#include "InstanceGuard.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char GuardName[] = "title";

void WriteByte(int descriptor, char byte) {
    while (write(descriptor, &byte, 1) < 0 && errno == EINTR) {
    }
}

// 0 when the pipe was closed without a byte.
char ReadByte(int descriptor) {
    char byte = 0;
    ssize_t count = 0;
    do {
        count = read(descriptor, &byte, 1);
    } while (count < 0 && errno == EINTR);
    return count == 1 ? byte : '\0';
}

// A child process that calls InstanceGuard::Acquire(name), or another attempt, and then holds the
// outcome. With a start pipe, it waits for one byte on it first, so that several children can be
// let go at once.
class GuardHolder {
public:
    explicit GuardHolder(std::string name, int startPipe = -1)
        : GuardHolder([name] { return InstanceGuard::Acquire(name.c_str()); }, startPipe) {}

    explicit GuardHolder(const std::function<bool()>& attempt, int startPipe = -1) {
        int report[2];
        int release[2];
        if (pipe(report) != 0 || pipe(release) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // no orphans if the test process dies
            if (startPipe >= 0 && ReadByte(startPipe) == '\0') _exit(2);
            WriteByte(report[1], attempt() ? '1' : '0');
            ReadByte(release[0]);
            _exit(0);
        }
        close(report[1]);
        close(release[0]);
        report_ = report[0];
        release_ = release[1];
    }
    GuardHolder(const GuardHolder&) = delete;
    GuardHolder& operator=(const GuardHolder&) = delete;
    ~GuardHolder() {
        if (pid_ > 0) Kill();
        close(report_);
        close(release_);
    }

    // What the child's Acquire returned; nullopt when the child ended without telling.
    std::optional<bool> Acquired() {
        if (!outcome_) {
            const char byte = ReadByte(report_);
            if (byte == '1' || byte == '0') outcome_ = byte == '1';
        }
        return outcome_;
    }

    // Lets the child end normally, through _exit.
    void Release() {
        WriteByte(release_, 'x');
        Reap();
    }

    void Kill() {
        kill(pid_, SIGKILL);
        Reap();
    }

private:
    void Reap() {
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
    }

    pid_t pid_ = 0;
    int report_ = -1;
    int release_ = -1;
    std::optional<bool> outcome_;
};

// Acquire in a child that ends at once.
std::optional<bool> AcquireOnce(const std::string& name = GuardName) {
    GuardHolder holder(name);
    const std::optional<bool> acquired = holder.Acquired();
    holder.Release();
    return acquired;
}

// The environment variable `name` as it was, put back when the test ends.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) value_ = value;
    }
    ~SavedVariable() {
        if (value_) {
            setenv(name_, value_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> value_;
};

class InstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillmere-guard-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        runtime_ = root_ / "run";
        temporary_ = root_ / "tmp";
        fs::create_directory(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all);
        fs::create_directory(temporary_);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("TMPDIR", temporary_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Where the guard makes its own directory when there is no runtime directory.
    fs::path PrivateDirectory() const {
        return temporary_ / ("quillmere-" + std::to_string(geteuid()));
    }

    SavedVariable savedRuntime_{"XDG_RUNTIME_DIR"};
    SavedVariable savedTemporary_{"TMPDIR"};
    fs::path root_;
    fs::path runtime_;
    fs::path temporary_;
};

TEST_F(InstanceGuardTest, SecondCopyIsRefusedWhileTheFirstHoldsTheGuard) {
    GuardHolder first(GuardName);
    ASSERT_EQ(first.Acquired(), true);
    EXPECT_EQ(AcquireOnce(), false);
    EXPECT_EQ(AcquireOnce(), false) << "a refused copy must not disturb the holder";
    EXPECT_EQ(first.Acquired(), true);
}

TEST_F(InstanceGuardTest, GuardIsFreedWhenTheHolderEndsHoweverItEnds) {
    const struct {
        const char* ending;
        std::function<void(GuardHolder&)> end;
    } rows[] = {
        {"killed with SIGKILL", [](GuardHolder& holder) { holder.Kill(); }},
        {"ended normally", [](GuardHolder& holder) { holder.Release(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ending);
        GuardHolder first(GuardName);
        ASSERT_EQ(first.Acquired(), true);
        row.end(first);
        EXPECT_EQ(AcquireOnce(), true);
    }
}

TEST_F(InstanceGuardTest, OfCopiesStartedAtTheSameMomentExactlyOneWins) {
    constexpr int copies = 8;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<std::unique_ptr<GuardHolder>> holders;
    for (int i = 0; i < copies; ++i) {
        holders.push_back(std::make_unique<GuardHolder>(GuardName, start[0]));
    }
    for (int i = 0; i < copies; ++i) WriteByte(start[1], 'g');
    close(start[0]);
    close(start[1]);

    int winners = 0;
    for (auto& holder : holders) {
        const std::optional<bool> acquired = holder->Acquired();
        ASSERT_TRUE(acquired.has_value());
        winners += *acquired ? 1 : 0;
    }
    EXPECT_EQ(winners, 1);
}

TEST_F(InstanceGuardTest, SecondAcquireInTheSameProcessIsRefused) {
    GuardHolder twice([] {
        return InstanceGuard::Acquire(GuardName) && !InstanceGuard::Acquire(GuardName);
    });
    EXPECT_EQ(twice.Acquired(), true);
}

TEST_F(InstanceGuardTest, AnotherRuntimeDirectoryIsAnotherSession) {
    GuardHolder first(GuardName);
    ASSERT_EQ(first.Acquired(), true);

    const fs::path otherSession = root_ / "other-run";
    fs::create_directory(otherSession);
    fs::permissions(otherSession, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", otherSession.c_str(), 1);
    EXPECT_EQ(AcquireOnce(), true);
}

TEST_F(InstanceGuardTest, GuardFileIsAPrivateRegularFileInTheRuntimeDirectory) {
    GuardHolder first(GuardName);
    ASSERT_EQ(first.Acquired(), true);
    struct stat status {};
    ASSERT_EQ(lstat((runtime_ / GuardName).c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u) << std::oct << status.st_mode;
}

TEST_F(InstanceGuardTest, SomethingOtherThanARegularFileInTheGuardsPlaceMakesItFail) {
    const fs::path place = runtime_ / GuardName;
    const fs::path elsewhere = root_ / "elsewhere";
    const struct {
        const char* kind;
        std::function<void()> make;
    } rows[] = {
        {"directory", [&] { fs::create_directory(place); }},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(place.c_str(), 0600), 0); }},
        {"symbolic link to a file not yet there", [&] { fs::create_symlink(elsewhere, place); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        row.make();
        EXPECT_EQ(AcquireOnce(), false);
        EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere))) << "the link was followed";
        fs::remove_all(place);
    }
}

TEST_F(InstanceGuardTest, NameMustBeOneFileName) {
    fs::create_directory(runtime_ / "sub");
    for (const char* name : {"", ".", "..", "sub/title", "../title"}) {
        SCOPED_TRACE(std::string("name \"") + name + "\"");
        EXPECT_EQ(AcquireOnce(name), false);
    }
    EXPECT_FALSE(fs::exists(runtime_ / "sub" / "title"));
    EXPECT_FALSE(fs::exists(root_ / "title"));
}

TEST_F(InstanceGuardTest, WithoutAnAbsoluteRuntimeDirectoryAPrivateDirectoryIsMade) {
    const struct {
        const char* runtime;
        const char* value;  // nullptr: unset
    } rows[] = {
        {"unset", nullptr},
        {"relative", "run/user"},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("XDG_RUNTIME_DIR ") + row.runtime);
        if (row.value) {
            setenv("XDG_RUNTIME_DIR", row.value, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        {
            GuardHolder first(GuardName);
            ASSERT_EQ(first.Acquired(), true);
            EXPECT_EQ(AcquireOnce(), false) << "the private directory guards like the runtime one";

            struct stat status {};
            ASSERT_EQ(lstat(PrivateDirectory().c_str(), &status), 0);
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            EXPECT_EQ(status.st_uid, geteuid());
            EXPECT_EQ(status.st_mode & 0777, 0700u) << std::oct << status.st_mode;
            EXPECT_TRUE(fs::is_regular_file(PrivateDirectory() / GuardName));
        }
        fs::remove_all(PrivateDirectory());
    }
}

TEST_F(InstanceGuardTest, UnsafePrivateDirectoryIsRefusedAndNeverFollowed) {
    unsetenv("XDG_RUNTIME_DIR");
    const fs::path target = root_ / "target";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } rows[] = {
        {"symbolic link to a private directory of ours",
         [&](const fs::path& place) {
             fs::create_directory(target);
             fs::permissions(target, fs::perms::owner_all);
             fs::create_directory_symlink(target, place);
         }},
        {"directory open to group and others (0755)",
         [](const fs::path& place) {
             fs::create_directory(place);
             fs::permissions(place, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
         }},
        {"directory that others may enter (0701)",
         [](const fs::path& place) {
             fs::create_directory(place);
             fs::permissions(place, fs::perms::owner_all | fs::perms::others_exec);
         }},
        {"regular file", [](const fs::path& place) { std::ofstream{place}; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path place = PrivateDirectory();
        row.make(place);
        EXPECT_EQ(AcquireOnce(), false);
        EXPECT_FALSE(fs::exists(target / GuardName)) << "the link was followed";
        EXPECT_FALSE(fs::is_directory(fs::symlink_status(place)) && fs::exists(place / GuardName))
            << "a guard file was made in an unsafe directory";
        fs::remove_all(place);
        fs::remove_all(target);
    }
}

TEST_F(InstanceGuardTest, PrivateDirectoryOwnedBySomeoneElseIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a directory to another user needs root";
    unsetenv("XDG_RUNTIME_DIR");
    const fs::path place = PrivateDirectory();
    fs::create_directory(place);
    fs::permissions(place, fs::perms::owner_all);
    constexpr uid_t nobody = 65534;
    ASSERT_EQ(chown(place.c_str(), nobody, nobody), 0);
    EXPECT_EQ(AcquireOnce(), false);
    EXPECT_FALSE(fs::exists(place / GuardName));
}

}  // namespace
