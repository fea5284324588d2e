// The single-instance guard between real processes. Every Acquire runs in a forked child that
// reports its outcome through a pipe and then holds what it got until it is released or killed, so
// the test process itself never takes a guard. Each test works in a temporary runtime directory,
// per-user runtime root and cache directory, never in the session's own.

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

using InstanceGuard::Outcome;
constexpr Outcome Won = Outcome::Acquired;
constexpr Outcome Refused = Outcome::AnotherCopyRuns;
constexpr Outcome NoPlace = Outcome::NoPlace;

// The root of the per-user runtime directories (/run/user in a real session), set by the test.
std::string userRuntimeRoot;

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
    explicit GuardHolder(const std::string& name, int startPipe = -1)
        : GuardHolder(
              [name] { return InstanceGuard::Acquire(name.c_str(), userRuntimeRoot).outcome; },
              startPipe) {}

    explicit GuardHolder(const std::function<Outcome()>& attempt, int startPipe = -1) {
        int report[2];
        int release[2];
        if (pipe(report) != 0 || pipe(release) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // no orphans if the test process dies
            if (startPipe >= 0 && ReadByte(startPipe) == '\0') _exit(2);
            WriteByte(report[1], static_cast<char>('0' + static_cast<int>(attempt())));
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
    std::optional<Outcome> Acquired() {
        if (!outcome_) {
            const char byte = ReadByte(report_);
            if (byte >= '0' && byte <= '2') outcome_ = static_cast<Outcome>(byte - '0');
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
    std::optional<Outcome> outcome_;
};

// Acquire in a child that ends at once.
std::optional<Outcome> AcquireOnce(const std::string& name = GuardName) {
    GuardHolder holder(name);
    const std::optional<Outcome> acquired = holder.Acquired();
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
        cache_ = root_ / "cache";
        fs::create_directory(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all);
        fs::create_directory(root_ / "user-run");
        userRuntimeRoot = (root_ / "user-run").string();
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // The per-user runtime directory, as the login manager would make it.
    fs::path UserRuntimeDirectory() const { return root_ / "user-run" / std::to_string(geteuid()); }
    // Where the guard makes its own directory when there is no runtime directory.
    fs::path CacheDirectory() const { return cache_ / "quillmere"; }

    SavedVariable savedRuntime_{"XDG_RUNTIME_DIR"};
    SavedVariable savedCache_{"XDG_CACHE_HOME"};
    fs::path root_;
    fs::path runtime_;
    fs::path cache_;
};

TEST_F(InstanceGuardTest, SecondCopyIsRefusedWhileTheFirstHoldsTheGuard) {
    GuardHolder first(GuardName);
    ASSERT_EQ(first.Acquired(), Won);
    EXPECT_EQ(AcquireOnce(), Refused);
    EXPECT_EQ(AcquireOnce(), Refused) << "a refused copy must not disturb the holder";
    EXPECT_EQ(first.Acquired(), Won);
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
        ASSERT_EQ(first.Acquired(), Won);
        row.end(first);
        EXPECT_EQ(AcquireOnce(), Won);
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
        const std::optional<Outcome> acquired = holder->Acquired();
        ASSERT_TRUE(acquired.has_value());
        winners += *acquired == Won ? 1 : 0;
    }
    EXPECT_EQ(winners, 1);
}

TEST_F(InstanceGuardTest, SecondAcquireInTheSameProcessIsRefused) {
    GuardHolder twice([] {
        const Outcome first = InstanceGuard::Acquire(GuardName, userRuntimeRoot).outcome;
        const Outcome second = InstanceGuard::Acquire(GuardName, userRuntimeRoot).outcome;
        return first == Won && second == Refused ? Won : NoPlace;
    });
    EXPECT_EQ(twice.Acquired(), Won);
}

TEST_F(InstanceGuardTest, AnotherRuntimeDirectoryIsAnotherSession) {
    GuardHolder first(GuardName);
    ASSERT_EQ(first.Acquired(), Won);

    const fs::path otherSession = root_ / "other-run";
    fs::create_directory(otherSession);
    fs::permissions(otherSession, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", otherSession.c_str(), 1);
    EXPECT_EQ(AcquireOnce(), Won);
}

TEST_F(InstanceGuardTest, GuardFileIsAPrivateRegularFileInTheRuntimeDirectory) {
    GuardHolder first(GuardName);
    ASSERT_EQ(first.Acquired(), Won);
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
        EXPECT_EQ(AcquireOnce(), NoPlace);
        EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere))) << "the link was followed";
        fs::remove_all(place);
    }
}

TEST_F(InstanceGuardTest, NameMustBeOneFileName) {
    fs::create_directory(runtime_ / "sub");
    for (const char* name : {"", ".", "..", "sub/title", "../title"}) {
        SCOPED_TRACE(std::string("name \"") + name + "\"");
        EXPECT_EQ(AcquireOnce(name), NoPlace);
    }
    EXPECT_FALSE(fs::exists(runtime_ / "sub" / "title"));
    EXPECT_FALSE(fs::exists(root_ / "title"));
}

// Without a usable $XDG_RUNTIME_DIR the per-user runtime directory holds the guard, so a copy
// started from su, sudo or ssh meets the desktop session's copy there.
TEST_F(InstanceGuardTest, WithoutAUsableRuntimeDirectoryTheUserRuntimeDirectoryIsUsed) {
    fs::create_directory(UserRuntimeDirectory());
    fs::permissions(UserRuntimeDirectory(), fs::perms::owner_all);
    const fs::path open = root_ / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all);
    const struct {
        const char* runtime;
        const char* value;  // nullptr: unset
    } rows[] = {
        {"unset", nullptr},
        {"relative", "run/user"},
        {"empty", ""},
        {"missing", "/nonexistent/run"},
        {"open to everyone", open.c_str()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("XDG_RUNTIME_DIR ") + row.runtime);
        if (row.value) {
            setenv("XDG_RUNTIME_DIR", row.value, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        GuardHolder first(GuardName);
        ASSERT_EQ(first.Acquired(), Won);
        EXPECT_EQ(AcquireOnce(), Refused);
        EXPECT_TRUE(fs::is_regular_file(UserRuntimeDirectory() / GuardName));
        EXPECT_FALSE(fs::exists(open / GuardName));
        EXPECT_FALSE(fs::exists(CacheDirectory()));
    }
}

TEST_F(InstanceGuardTest, WithoutARuntimeDirectoryAPrivateOneIsMadeInTheCache) {
    unsetenv("XDG_RUNTIME_DIR");
    GuardHolder first(GuardName);
    ASSERT_EQ(first.Acquired(), Won);
    EXPECT_EQ(AcquireOnce(), Refused) << "the cache directory guards like the runtime one";
    struct stat status {};
    ASSERT_EQ(lstat(CacheDirectory().c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_uid, geteuid());
    EXPECT_EQ(status.st_mode & 0777, 0700u) << std::oct << status.st_mode;
    ASSERT_EQ(lstat(cache_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "a cache directory made by the guard is private";
    EXPECT_TRUE(fs::is_regular_file(CacheDirectory() / GuardName));
}

// Whatever stands in the cache directory's place, or the guard's own directory's, the guard never
// uses what another user made or could change, and says why it cannot start.
TEST_F(InstanceGuardTest, UnsafeCacheDirectoriesAreRefusedAndNeverFollowed) {
    unsetenv("XDG_RUNTIME_DIR");
    const fs::path target = root_ / "target";
    constexpr uid_t nobody = 65534;
    const auto privateDirectory = [](const fs::path& place) {
        fs::create_directory(place);
        fs::permissions(place, fs::perms::owner_all);
    };
    const struct {
        const char* what;
        bool needsRoot;
        std::function<void()> make;
    } rows[] = {
        {"guard directory is a symbolic link to a private directory of ours", false,
         [&] {
             privateDirectory(cache_);
             privateDirectory(target);
             fs::create_directory_symlink(target, CacheDirectory());
         }},
        {"guard directory open to group and others (0755)", false,
         [&] {
             privateDirectory(cache_);
             privateDirectory(CacheDirectory());
             fs::permissions(CacheDirectory(),
                             fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec,
                             fs::perm_options::add);
         }},
        {"guard directory that others may enter (0701)", false,
         [&] {
             privateDirectory(cache_);
             privateDirectory(CacheDirectory());
             fs::permissions(CacheDirectory(), fs::perms::others_exec, fs::perm_options::add);
         }},
        {"a regular file in the guard directory's place", false,
         [&] {
             privateDirectory(cache_);
             std::ofstream{CacheDirectory()};
         }},
        {"cache directory writable by everyone", false,
         [&] {
             fs::create_directory(cache_);
             fs::permissions(cache_, fs::perms::all);
         }},
        {"guard directory made first by another user", true,
         [&] {
             privateDirectory(cache_);
             privateDirectory(CacheDirectory());
             ASSERT_EQ(chown(CacheDirectory().c_str(), nobody, nobody), 0);
         }},
        {"cache directory of another user", true,
         [&] {
             privateDirectory(cache_);
             ASSERT_EQ(chown(cache_.c_str(), nobody, nobody), 0);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsRoot && geteuid() != 0) {
            std::printf("skipped without root: %s\n", row.what);
            continue;
        }
        row.make();
        EXPECT_EQ(AcquireOnce(), NoPlace);
        EXPECT_FALSE(fs::exists(target / GuardName)) << "the link was followed";
        EXPECT_FALSE(fs::is_directory(fs::symlink_status(CacheDirectory())) &&
                     fs::exists(CacheDirectory() / GuardName))
            << "a guard file was made in an unsafe directory";
        fs::remove_all(cache_);
        fs::remove_all(target);
    }
}

// Runtime directories of another user are passed over: they cannot keep this user's copy from
// starting, for the guard goes on to a place of this user's own.
TEST_F(InstanceGuardTest, RuntimeDirectoriesOfAnotherUserArePassedOver) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a directory to another user needs root";
    constexpr uid_t nobody = 65534;
    fs::create_directory(UserRuntimeDirectory());
    fs::permissions(UserRuntimeDirectory(), fs::perms::owner_all);
    ASSERT_EQ(chown(UserRuntimeDirectory().c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(runtime_.c_str(), nobody, nobody), 0);
    GuardHolder first(GuardName);
    EXPECT_EQ(first.Acquired(), Won);
    EXPECT_FALSE(fs::exists(runtime_ / GuardName));
    EXPECT_FALSE(fs::exists(UserRuntimeDirectory() / GuardName));
    EXPECT_TRUE(fs::is_regular_file(CacheDirectory() / GuardName));
}

}  // namespace
