// A second start's request to the running copy. Against the real listener on this test's own
// event loop: answered once the window is raised, unanswered while the GUI thread is busy, and a
// request given up meanwhile is dropped without a raise. Against listeners the test makes itself:
// none at all, one that never takes a request (a stopped copy), one whose queue is full, and one
// that takes the request and hangs up without answering. No request waits on a copy for long.

#include "RunningCopy.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A start that asks longer than this is a failure, whatever the copy does.
constexpr auto Bound = std::chrono::seconds(3);

QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "RunningCopyTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// A directory of the test's own, removed at the end.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "quillmere-raise-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string Socket(const char* name) const {
        return RunningCopy::SocketPath(path_.string(), name);
    }

private:
    fs::path path_;
};

// One request from another thread, as a second start makes it, timed.
struct Request {
    explicit Request(const std::string& path)
        : answer(std::async(std::launch::async, [path] {
              const Clock::time_point start = Clock::now();
              const RunningCopy::Answer given = RunningCopy::AskToRaise(path);
              return std::make_pair(given, Clock::now() - start);
          })) {}

    bool Done() const {
        return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    std::future<std::pair<RunningCopy::Answer, Clock::duration>> answer;
};

// A local stream socket listening at path that never accepts; with full, its queue of pending
// connections is filled first; with hangUp, it takes each request and closes it unanswered.
class Listener {
public:
    enum class Kind { NeverTakes, Full, HangsUp };

    Listener(const std::string& path, Kind kind) {
        descriptor_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        const auto* generic = reinterpret_cast<const sockaddr*>(&address);
        if (bind(descriptor_, generic, sizeof address) != 0 || listen(descriptor_, 0) != 0) {
            ADD_FAILURE() << "cannot listen at " << path;
            return;
        }
        if (kind == Kind::HangsUp) {
            hangingUp_ = std::async(std::launch::async, [listening = descriptor_] {
                const int request = accept(listening, nullptr, nullptr);
                if (request >= 0) close(request);
            });
        }
        while (kind == Kind::Full) {
            const int waiting = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (connect(waiting, generic, sizeof address) != 0) {
                close(waiting);
                break;
            }
            waiting_.push_back(waiting);
        }
    }
    ~Listener() {
        for (const int waiting : waiting_) close(waiting);
        shutdown(descriptor_, SHUT_RDWR);
        if (hangingUp_.valid()) hangingUp_.wait();
        close(descriptor_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    int descriptor_ = -1;
    std::vector<int> waiting_;
    std::future<void> hangingUp_;
};

}  // namespace

// The normal case, a GUI thread that then sits busy, and the normal case again: the busy copy
// takes the abandoned request later and drops it, so its window is not raised after the start
// was told it was not.
TEST(RunningCopy, TheCopyAnswersFromItsGuiThreadOnceItHasRaisedItsWindow) {
    QCoreApplication& application = Application();
    const Scratch scratch;
    const std::string path = scratch.Socket("title");
    QObject window;
    int raises = 0;
    ASSERT_TRUE(RunningCopy::Listen(path, window, [&raises] { ++raises; }));

    const auto askWhileTakingEvents = [&] {
        Request request(path);
        while (!request.Done()) application.processEvents(QEventLoop::AllEvents, 10);
        return request.answer.get();
    };
    auto [answer, took] = askWhileTakingEvents();
    EXPECT_EQ(answer, RunningCopy::Answer::Raised);
    EXPECT_EQ(raises, 1);
    EXPECT_LT(took, Bound);

    // Busy: this thread takes no event until the request has ended.
    std::tie(answer, took) = Request(path).answer.get();
    EXPECT_EQ(answer, RunningCopy::Answer::NoAnswer);
    EXPECT_LT(took, Bound);
    const Clock::time_point settled = Clock::now() + std::chrono::milliseconds(300);
    while (Clock::now() < settled) application.processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(raises, 1) << "the window was raised for a start that had given up";

    std::tie(answer, took) = askWhileTakingEvents();
    EXPECT_EQ(answer, RunningCopy::Answer::Raised);
    EXPECT_EQ(raises, 2);
}

TEST(RunningCopy, AskingToRaiseGivesUpOnACopyThatDoesNotAnswer) {
    const Scratch scratch;
    const struct {
        const char* name;
        std::optional<Listener::Kind> listener;
    } cases[] = {
        {"no listener", std::nullopt},
        {"a listener that never takes a request", Listener::Kind::NeverTakes},
        {"a listener whose queue is full", Listener::Kind::Full},
        {"a listener that hangs up unanswered", Listener::Kind::HangsUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.Socket(c.name);
        std::optional<Listener> listener;
        if (c.listener) listener.emplace(path, *c.listener);
        const auto [answer, took] = Request(path).answer.get();
        EXPECT_EQ(answer, RunningCopy::Answer::NoAnswer);
        EXPECT_LT(took, Bound);
    }
}
