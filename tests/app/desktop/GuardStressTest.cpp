// The instance guard of the built program under stress: twenty copies let go at one moment, a
// holder killed outright, and a fallback runtime directory that something else has put in place.
// Every copy runs on the offscreen platform with a private runtime directory or TMPDIR, never the
// session's own. Waits are bounded generously (this is no timing test); how long the refused
// copies took is printed, for the record.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr char GuardName[] = "title";
// Far beyond what a refused copy needs (it asks the running copy for about a second and ends
// before Qt starts); only a hung copy reaches it.
constexpr auto Patience = std::chrono::seconds(10);
// What a later start may take to end, even against a copy that never answers: it asks for about
// a second.
constexpr auto LaterStartBound = std::chrono::seconds(3);
// The one line of a later start that the running copy did not answer.
constexpr char NoAnswer[] =
    "quillmere: the running copy did not answer; its window was not raised\n";

// The environment of this process with the given variables replaced or, for a value of nullopt,
// removed.
class Environment {
public:
    Environment& Set(const std::string& name, std::optional<std::string> value) {
        std::erase_if(variables_, [&](const std::string& variable) {
            return variable.starts_with(name + "=");
        });
        if (value) variables_.push_back(name + "=" + *value);
        return *this;
    }

    std::vector<char*> Pointers() {
        std::vector<char*> pointers;
        for (std::string& variable : variables_) pointers.push_back(variable.data());
        pointers.push_back(nullptr);
        return pointers;
    }

private:
    std::vector<std::string> variables_ = [] {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            variables.emplace_back(*variable);
        }
        return variables;
    }();
};

// How one copy of the program ended.
struct Ending {
    int status;             // the exit status, or 128 + the signal that ended it
    Clock::duration after;  // from the moment the copies were let go
    std::string output;     // standard output and standard error together
};

// Copies of the built program, forked at once but held at a gate (the read end of a pipe) until
// Start closes its write end, so that every copy calls execve at the same moment. Each copy's
// standard output and error go to a file of its own. Whatever still runs at the end is killed.
class Copies {
public:
    Copies(std::size_t count, Environment environment) {
        int gate[2];
        if (pipe2(gate, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        gateOpener_ = gate[1];
        std::vector<char*> envp = environment.Pointers();
        char program[] = QUILLMERE_PROGRAM;
        char* argv[] = {program, nullptr};
        const pid_t parent = getpid();
        for (std::size_t i = 0; i < count; ++i) {
            Copy copy;
            copy.output = std::tmpfile();
            if (copy.output == nullptr) throw std::runtime_error("tmpfile failed");
            const int output = fileno(copy.output);
            copy.pid = fork();
            if (copy.pid < 0) throw std::runtime_error("fork failed");
            if (copy.pid == 0) {
                // Only async-signal-safe calls from here on. No copy outlives the test.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != parent) _exit(127);
                close(gate[1]);
                dup2(output, STDOUT_FILENO);
                dup2(output, STDERR_FILENO);
                char byte;
                while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
                }
                execve(program, argv, envp.data());
                _exit(127);
            }
            copies_.push_back(copy);
        }
        close(gate[0]);
    }
    Copies(const Copies&) = delete;
    Copies& operator=(const Copies&) = delete;
    ~Copies() {
        if (gateOpener_ >= 0) close(gateOpener_);
        for (Copy& copy : copies_) {
            if (!copy.ending) {
                kill(copy.pid, SIGKILL);
                while (waitpid(copy.pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }
            std::fclose(copy.output);
        }
    }

    void Start() {
        started_ = Clock::now();
        close(gateOpener_);
        gateOpener_ = -1;
    }

    // Waits until `count` copies in all have ended, or until Patience runs out; returns how many
    // have ended.
    std::size_t WaitForEndings(std::size_t count) {
        const Clock::time_point deadline = Clock::now() + Patience;
        while (Ended() < count && Clock::now() < deadline) {
            if (!ReapEnded()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Ended();
    }

    // Reaps the copies that have ended; true when it found one.
    bool ReapEnded() {
        bool found = false;
        for (Copy& copy : copies_) {
            if (copy.ending) continue;
            int status = 0;
            if (waitpid(copy.pid, &status, WNOHANG) == copy.pid) {
                Record(copy, status);
                found = true;
            }
        }
        return found;
    }

    std::size_t Ended() const {
        return static_cast<std::size_t>(
            std::count_if(copies_.begin(), copies_.end(),
                          [](const Copy& copy) { return copy.ending.has_value(); }));
    }

    std::vector<Ending> Endings() const {
        std::vector<Ending> endings;
        for (const Copy& copy : copies_) {
            if (copy.ending) endings.push_back(*copy.ending);
        }
        return endings;
    }

    // The copies that have not ended, as far as the last reaping knows.
    std::vector<pid_t> Running() const {
        std::vector<pid_t> running;
        for (const Copy& copy : copies_) {
            if (!copy.ending) running.push_back(copy.pid);
        }
        return running;
    }

    // Sends SIGKILL to the copy `pid`, which has not been reaped yet, and reaps it. A copy that
    // was still running ends with status 137; one that had ended on its own keeps its status.
    Ending Kill(pid_t pid) {
        Copy& copy = *std::find_if(copies_.begin(), copies_.end(),
                                   [pid](const Copy& candidate) { return candidate.pid == pid; });
        kill(pid, SIGKILL);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        Record(copy, status);
        return *copy.ending;
    }

private:
    struct Copy {
        pid_t pid = 0;
        std::FILE* output = nullptr;
        std::optional<Ending> ending;
    };

    void Record(Copy& copy, int status) {
        std::string output;
        std::rewind(copy.output);
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, copy.output)) > 0;) {
            output.append(buffer, got);
        }
        const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        copy.ending = Ending{exitStatus, Clock::now() - started_, output};
    }

    std::vector<Copy> copies_;
    int gateOpener_ = -1;
    Clock::time_point started_;
};

// True while some process holds a lock on the guard file at `path`.
bool GuardIsHeld(const fs::path& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool held = fcntl(file, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(file);
    return held;
}

// Waits, within Patience, until the one copy in `copies` holds the guard at `path`: it took the
// guard and is running. False when the copy ended first or never took it.
bool RunsAndHoldsTheGuard(Copies& copies, const fs::path& path) {
    const Clock::time_point deadline = Clock::now() + Patience;
    while (Clock::now() < deadline) {
        copies.ReapEnded();
        if (copies.Ended() > 0) return false;
        // Nothing else can hold this guard, and a lock goes with its holder.
        if (GuardIsHeld(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// The two places a copy keeps its guard here: the session's runtime directory, or, without one
// (and without a per-user runtime directory on this machine), the private directory it makes in
// the user's cache directory.
enum class Place { RuntimeDirectory, PrivateDirectoryInTheCache };

// Whether this machine has a per-user runtime directory for this user, which a copy without
// $XDG_RUNTIME_DIR would take before the cache.
bool HasUserRuntimeDirectory() {
    return fs::exists("/run/user/" + std::to_string(geteuid()));
}

class GuardStressTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillmere-stress-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directory(Runtime());
        fs::permissions(Runtime(), fs::perms::owner_all);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path Runtime() const { return root_ / "run"; }
    fs::path Cache() const { return root_ / "cache"; }
    fs::path PrivateDirectory() const { return Cache() / "quillmere"; }

    Environment EnvironmentFor(Place place) const {
        Environment environment;
        environment.Set("QT_QPA_PLATFORM", "offscreen").Set("XDG_CACHE_HOME", Cache().string());
        if (place == Place::RuntimeDirectory) {
            environment.Set("XDG_RUNTIME_DIR", Runtime().string());
        } else {
            environment.Set("XDG_RUNTIME_DIR", std::nullopt);
        }
        return environment;
    }

    fs::path GuardFile(Place place) const {
        return (place == Place::RuntimeDirectory ? Runtime() : PrivateDirectory()) / GuardName;
    }

    fs::path root_;
};

TEST_F(GuardStressTest, OfTwentyCopiesStartedAtOnceOneRunsAndAKilledHolderFreesTheGuard) {
    constexpr std::size_t copyCount = 20;
    const struct {
        const char* name;
        Place place;
    } rows[] = {
        {"runtime directory", Place::RuntimeDirectory},
        // All twenty race to make the private directory as well.
        {"private directory in the cache, made by the copies", Place::PrivateDirectoryInTheCache},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.place == Place::PrivateDirectoryInTheCache && HasUserRuntimeDirectory()) {
            std::printf("%s: skipped, this machine has a per-user runtime directory\n", row.name);
            continue;
        }
        Copies copies(copyCount, EnvironmentFor(row.place));
        copies.Start();

        EXPECT_EQ(copies.WaitForEndings(copyCount - 1), copyCount - 1);
        Clock::duration slowest{};
        for (const Ending& ending : copies.Endings()) {
            EXPECT_EQ(ending.status, 0);
            // Silent when the winner answered in time; it may still have been starting.
            if (ending.output != NoAnswer) {
                EXPECT_EQ(ending.output, "");
            }
            slowest = std::max(slowest, ending.after);
        }
        std::printf("%s: %zu refused copies ended, the last %.3f s after the start\n", row.name,
                    copies.Ended(), Seconds(slowest));
        RecordProperty(std::string("slowest refused copy, ms, ") + row.name,
                       static_cast<int>(Seconds(slowest) * 1000));

        const std::vector<pid_t> running = copies.Running();
        ASSERT_EQ(running.size(), 1u);
        EXPECT_TRUE(GuardIsHeld(GuardFile(row.place)));

        EXPECT_EQ(copies.Kill(running.front()).status, 128 + SIGKILL)
            << "the holder had ended before it was killed";
        EXPECT_FALSE(GuardIsHeld(GuardFile(row.place)));
        Copies next(1, EnvironmentFor(row.place));
        next.Start();
        EXPECT_TRUE(RunsAndHoldsTheGuard(next, GuardFile(row.place)))
            << "the copy started after the holder was killed did not run";
    }
}

// Waits, within Patience, until the running copy has made its raise socket and answered a start
// through it: from then on its GUI thread takes requests.
bool Answers(Copies& running, const Environment& environment, const fs::path& socket) {
    const Clock::time_point deadline = Clock::now() + Patience;
    while (!fs::exists(socket) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    while (Clock::now() < deadline && running.Running().size() == 1) {
        Copies later(1, environment);
        later.Start();
        if (later.WaitForEndings(1) == 1 && later.Endings().front().output.empty()) return true;
        running.ReapEnded();
    }
    return false;
}

// The later starts against a running copy: answered and silent while it runs; against the same
// copy stopped with SIGSTOP, the first later start says in one line that it was not answered, and
// so does every one of sixty started at once, which fill the queue of requests. Continued, the
// copy drops the requests that were given up and answers the next start again.
TEST_F(GuardStressTest, EveryLaterStartIsAnsweredOrSaysSo) {
    constexpr std::size_t laterCount = 60;  // more than the running copy queues
    const Environment environment = EnvironmentFor(Place::RuntimeDirectory);
    const fs::path socket = Runtime() / (std::string(GuardName) + ".raise");
    Copies first(1, environment);
    first.Start();
    ASSERT_TRUE(RunsAndHoldsTheGuard(first, GuardFile(Place::RuntimeDirectory)));
    ASSERT_TRUE(Answers(first, environment, socket)) << "the running copy never answered";

    const auto oneLaterStart = [&environment] {
        Copies later(1, environment);
        later.Start();
        EXPECT_EQ(later.WaitForEndings(1), 1U) << "the later start hung";
        return later.Endings().empty() ? Ending{-1, Patience, "(still running)"}
                                       : later.Endings().front();
    };
    Ending answered = oneLaterStart();
    EXPECT_EQ(answered.status, 0);
    EXPECT_EQ(answered.output, "");
    EXPECT_LT(answered.after, LaterStartBound);

    const pid_t stopped = first.Running().front();
    ASSERT_EQ(kill(stopped, SIGSTOP), 0);
    const Ending firstTry = oneLaterStart();
    EXPECT_EQ(firstTry.status, 0);
    EXPECT_EQ(firstTry.output, NoAnswer) << "the first start against the stopped copy";
    EXPECT_LT(firstTry.after, LaterStartBound);
    std::printf("against the stopped copy the first later start ended after %.3f s\n",
                Seconds(firstTry.after));

    Copies later(laterCount, environment);
    later.Start();
    EXPECT_EQ(later.WaitForEndings(laterCount), laterCount) << "a later start hung";
    Clock::duration slowest{};
    for (const Ending& ending : later.Endings()) {
        EXPECT_EQ(ending.status, 0);
        EXPECT_EQ(ending.output, NoAnswer);
        slowest = std::max(slowest, ending.after);
    }
    std::printf("%zu later starts at once against the stopped copy, the last ended after %.3f s\n",
                laterCount, Seconds(slowest));

    ASSERT_EQ(kill(stopped, SIGCONT), 0);
    answered = oneLaterStart();
    EXPECT_EQ(answered.status, 0);
    EXPECT_EQ(answered.output, "") << "the continued copy did not answer";
    first.ReapEnded();
    EXPECT_EQ(first.Running().size(), 1U) << "the first copy ended";
    EXPECT_TRUE(GuardIsHeld(GuardFile(Place::RuntimeDirectory)));
}

// What can stand in the place of the fallback directory in the cache before the program starts.
struct FallbackCase {
    const char* testName;
    const char* name;
    bool needsRoot;
    // Makes the thing at `place`; `elsewhere` is a path in the test's directory, not yet there.
    std::function<void(const fs::path& place, const fs::path& elsewhere)> make;
    bool runs;  // false: the program refuses it and ends with one line on standard error
};

void PrintTo(const FallbackCase& row, std::ostream* stream) {
    *stream << row.name;
}

class GuardFallbackTest : public GuardStressTest,
                          public ::testing::WithParamInterface<FallbackCase> {};

// The program either runs, holding its guard in a directory of its own, or refuses the place and
// ends with exit status 0 and one line on standard error that says why; it never makes a guard
// file through a link or in a directory others can reach, and leaves the thing it found as it was.
TEST_P(GuardFallbackTest, ProgramRefusesAnUnsafeFallbackDirectoryAndNeverFollowsIt) {
    const FallbackCase& row = GetParam();
    if (row.needsRoot && geteuid() != 0) GTEST_SKIP() << "giving a directory away needs root";
    if (HasUserRuntimeDirectory()) GTEST_SKIP() << "this machine has a per-user runtime directory";
    fs::create_directory(Cache());
    fs::permissions(Cache(), fs::perms::owner_all);
    const fs::path place = PrivateDirectory();
    const fs::path elsewhere = root_ / "elsewhere";
    row.make(place, elsewhere);
    struct stat before {};
    const bool existedBefore = lstat(place.c_str(), &before) == 0;

    Copies copy(1, EnvironmentFor(Place::PrivateDirectoryInTheCache));
    copy.Start();

    if (row.runs) {
        EXPECT_TRUE(RunsAndHoldsTheGuard(copy, place / GuardName));
    } else {
        ASSERT_EQ(copy.WaitForEndings(1), 1u) << "the program kept running";
        const Ending ending = copy.Endings().front();
        EXPECT_EQ(ending.status, 0);
        EXPECT_TRUE(
            ending.output.starts_with("quillmere: no private directory for the "
                                      "single-instance lock"))
            << ending.output;
        EXPECT_EQ(std::count(ending.output.begin(), ending.output.end(), '\n'), 1);
        EXPECT_FALSE(fs::exists(fs::symlink_status(place / GuardName)))
            << "a guard file was made in the unsafe place";
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere / GuardName))) << "the link was followed";
    if (existedBefore) {
        struct stat after {};
        ASSERT_EQ(lstat(place.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << std::oct << after.st_mode;
        EXPECT_EQ(after.st_uid, before.st_uid);
    }
}

void MakeDirectory(const fs::path& path, fs::perms permissions) {
    fs::create_directory(path);
    fs::permissions(path, permissions);
}

constexpr fs::perms Private = fs::perms::owner_all;

// clang-format off
INSTANTIATE_TEST_SUITE_P(FallbackPlaces, GuardFallbackTest, ::testing::Values(
    FallbackCase{"NothingThereYet", "nothing there yet: the program makes the directory and runs", false,
        [](const fs::path&, const fs::path&) {}, true},
    FallbackCase{"PrivateDirectoryOfThisUser", "a private directory of this user: the program runs", false,
        [](const fs::path& place, const fs::path&) { MakeDirectory(place, Private); }, true},
    FallbackCase{"SymbolicLinkToAPrivateDirectory", "symbolic link to a private directory of this user", false,
        [](const fs::path& place, const fs::path& elsewhere) {
            MakeDirectory(elsewhere, Private);
            fs::create_directory_symlink(elsewhere, place);
        }, false},
    FallbackCase{"SymbolicLinkToNothing", "symbolic link to a place not yet there", false,
        [](const fs::path& place, const fs::path& elsewhere) {
            fs::create_directory_symlink(elsewhere, place);
        }, false},
    FallbackCase{"DirectoryOpenToOthers", "directory open to group and others (0755)", false,
        [](const fs::path& place, const fs::path&) {
            MakeDirectory(place, Private | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
        }, false},
    FallbackCase{"DirectoryTheGroupMayWrite", "directory the group may write (0770)", false,
        [](const fs::path& place, const fs::path&) {
            MakeDirectory(place, Private | fs::perms::group_all);
        }, false},
    FallbackCase{"DirectoryOfAnotherUser", "private directory owned by another user (65534)", true,
        [](const fs::path& place, const fs::path&) {
            MakeDirectory(place, Private);
            if (chown(place.c_str(), 65534, 65534) != 0) throw std::runtime_error("chown failed");
        }, false}),
    [](const ::testing::TestParamInfo<FallbackCase>& parameter) {
        return std::string(parameter.param.testName);
    });
// clang-format on

}  // namespace
