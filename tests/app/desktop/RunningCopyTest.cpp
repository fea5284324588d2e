// A second start's request to the running copy, against listeners the test makes itself: one
// that takes requests, none at all, and one whose queue is full because it never takes any, as
// a stopped or busy copy. The request never waits on a listener for long.

#include "RunningCopy.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A local stream socket listening at path that never accepts; with full, its queue of pending
// connections is filled first.
class Listener {
public:
    Listener(const std::string& path, bool full) {
        descriptor_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        const auto* generic = reinterpret_cast<const sockaddr*>(&address);
        if (bind(descriptor_, generic, sizeof address) != 0 || listen(descriptor_, 0) != 0) {
            ADD_FAILURE() << "cannot listen at " << path;
            return;
        }
        while (full) {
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
        close(descriptor_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    int descriptor_ = -1;
    std::vector<int> waiting_;
};

}  // namespace

TEST(RunningCopy, AskingToRaiseGivesUpOnAListenerThatTakesNothing) {
    std::string pattern = (fs::temp_directory_path() / "quillmere-raise-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path directory = pattern;
    const struct {
        const char* name;
        bool listening;
        bool full;
        RunningCopy::Answer answer;
    } cases[] = {
        {"a listener with room", true, false, RunningCopy::Answer::Raised},
        {"no listener", false, false, RunningCopy::Answer::NoListener},
        {"a listener whose queue is full", true, true, RunningCopy::Answer::NoAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = RunningCopy::SocketPath(directory.string(), c.name);
        std::optional<Listener> listener;
        if (c.listening) listener.emplace(path, c.full);
        EXPECT_EQ(RunningCopy::AskToRaise(path), c.answer);
    }
    fs::remove_all(directory);
}
