#include "DisplayChoice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace DisplayChoice {
namespace {

std::vector<std::string> Split(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        const std::string_view name = list.substr(0, end);
        if (!name.empty()) names.emplace_back(name);
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return names;
}

// True when a stream socket at `path` accepts a connection; a leading '@' names an abstract
// socket. The connection is closed at once: only its acceptance counts.
bool SocketAnswers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    socklen_t length = sizeof address;
    if (path[0] == '@') {
        address.sun_path[0] = '\0';
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    }
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const bool answered = connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(probe);
    return answered;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// DISPLAY is "[host]:number[.screen]". A local display (no host, or "unix") is the socket
// /tmp/.X11-unix/X<number>, which the server also offers as an abstract socket. A display on
// another host is taken to answer: only the X library can tell, and it says so itself.
bool X11Answers() {
    const std::string display = Environment("DISPLAY");
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return true;
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const std::string socket = "/tmp/.X11-unix/X" + number;
    return SocketAnswers('@' + socket) || SocketAnswers(socket);
}

// WAYLAND_DISPLAY is a socket name in XDG_RUNTIME_DIR, or an absolute path; unset, it is
// "wayland-0", as for every Wayland client.
bool WaylandAnswers() {
    std::string name = Environment("WAYLAND_DISPLAY");
    if (name.empty()) name = "wayland-0";
    if (name[0] == '/') return SocketAnswers(name);
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    return !runtime.empty() && SocketAnswers(runtime + '/' + name);
}

}  // namespace

std::string Choose(const Displays& displays) {
    std::vector<std::string> platforms = Split(displays.requestedPlatforms);
    if (platforms.empty()) platforms = {"xcb", "wayland"};

    std::string chosen;
    for (const std::string& platform : platforms) {
        const bool usable = platform == "xcb"                 ? displays.x11Answers()
                            : platform.starts_with("wayland") ? displays.waylandAnswers()
                                                              : true;
        if (!usable) continue;
        if (!chosen.empty()) chosen += ';';
        chosen += platform;
    }
    return chosen;
}

Displays FromEnvironment() {
    return {Environment("QT_QPA_PLATFORM"), X11Answers, WaylandAnswers};
}

}  // namespace DisplayChoice
