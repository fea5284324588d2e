// Which platform the window opens on: a table of what is requested and which displays answer,
// and the answer of real sockets standing in for an X server and a Wayland compositor.

#include "DisplayChoice.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct Case {
    const char* what;
    const char* requested;  // QT_QPA_PLATFORM
    bool x11;               // an X server answers
    bool wayland;           // a compositor answers
    const char* chosen;
};

// clang-format off
const Case Cases[] = {
    {"both answer: X11 first, Wayland as fallback", "",            true,  true,  "xcb;wayland"},
    {"only a compositor answers",                  "",            false, true,  "wayland"},
    {"only an X server answers",                   "",            true,  false, "xcb"},
    {"nothing answers",                            "",            false, false, ""},
    {"the user's choice holds",                    "wayland",     true,  true,  "wayland"},
    {"the user's order holds",                     "wayland;xcb", true,  true,  "wayland;xcb"},
    {"a chosen display that does not answer",      "xcb",         false, true,  ""},
    {"a Wayland variant needs a compositor",       "wayland-egl", true,  false, ""},
    {"platforms without a display stay",           "offscreen",   false, false, "offscreen"},
    {"empty entries are dropped",                  ";xcb;",       true,  false, "xcb"},
};
// clang-format on

TEST(DisplayChoice, ChoosesByWhatAnswers) {
    for (const Case& row : Cases) {
        SCOPED_TRACE(row.what);
        const bool x11 = row.x11, wayland = row.wayland;
        const DisplayChoice::Displays displays{row.requested, [x11] { return x11; },
                                               [wayland] { return wayland; }};
        EXPECT_EQ(DisplayChoice::Choose(displays), row.chosen);
    }
}

// A listening stream socket at `path`; a leading '@' makes it abstract. Closed when destroyed.
class Listener {
public:
    explicit Listener(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        socklen_t length = sizeof address;
        if (path[0] == '@') {
            address.sun_path[0] = '\0';
            length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
        }
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        listening_ = bind(socket_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                     listen(socket_, 4) == 0;
    }
    ~Listener() { close(socket_); }
    bool Listening() const { return listening_; }

private:
    int socket_ = -1;
    bool listening_ = false;
};

TEST(DisplayChoice, AsksTheSocketsTheEnvironmentNames) {
    const std::filesystem::path runtime =
        std::filesystem::temp_directory_path() / ("display-choice-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime);
    // A display number no real server uses, served as an abstract socket as X servers do.
    const std::string displayNumber = std::to_string(40000 + getpid() % 20000);
    setenv("DISPLAY", (":" + displayNumber).c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", "test-compositor", 1);
    unsetenv("QT_QPA_PLATFORM");

    EXPECT_EQ(DisplayChoice::Choose(DisplayChoice::FromEnvironment()), "");
    {
        Listener x11("@/tmp/.X11-unix/X" + displayNumber);
        ASSERT_TRUE(x11.Listening());
        EXPECT_EQ(DisplayChoice::Choose(DisplayChoice::FromEnvironment()), "xcb");
        Listener compositor((runtime / "test-compositor").string());
        ASSERT_TRUE(compositor.Listening());
        EXPECT_EQ(DisplayChoice::Choose(DisplayChoice::FromEnvironment()), "xcb;wayland");
    }
    // The compositor's socket file is left, but nothing listens on it.
    EXPECT_EQ(DisplayChoice::Choose(DisplayChoice::FromEnvironment()), "");
    setenv("DISPLAY", "not a display", 1);
    EXPECT_EQ(DisplayChoice::Choose(DisplayChoice::FromEnvironment()), "");
    std::filesystem::remove_all(runtime);
}

}  // namespace
