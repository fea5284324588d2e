#pragma once
// Which of Qt's platform plugins the window opens on. Where an X server answers (XWayland
// included) X11 comes first: placing the window at its first showing and keeping it above the
// others need it, and a Wayland compositor offers neither to a client. QT_QPA_PLATFORM still
// chooses when it is set. A platform whose display does not answer is dropped, so that a start
// without any display ends with a message of ours instead of Qt's abort.

#include <functional>
#include <string>
#include <string_view>

namespace DisplayChoice {

// What the environment says about the displays; each test says whether that display answers.
struct Displays {
    std::string requestedPlatforms;        // QT_QPA_PLATFORM, ';'-separated, may be empty
    std::function<bool()> x11Answers;      // the X server named by DISPLAY
    std::function<bool()> waylandAnswers;  // the compositor named by WAYLAND_DISPLAY
};

// The ';'-separated list of platforms to hand to Qt, best first; empty when none can open a
// window. Names Qt knows without a display (offscreen, minimal, vnc...) are kept as requested.
std::string Choose(const Displays& displays);

// The displays of this process's environment, tested by connecting to their sockets.
Displays FromEnvironment();

// The one line printed, without its line break, when Choose finds nothing.
inline constexpr std::string_view NoDisplayMessage =
    "quillmere: no display to open the window on: neither DISPLAY (X11) nor WAYLAND_DISPLAY "
    "names one that answers";

}  // namespace DisplayChoice
