#pragma once
// The channel through which a second start asks the running copy to show its window: a local
// stream socket beside the instance guard's lock, in the user's own runtime directory, mode 0600,
// so only the same user can reach it. The request carries nothing; a connection is the request.

#include <functional>
#include <string>

class QObject;

namespace RunningCopy {

// The socket's path for the guard `name` whose lock lies in `directory`.
std::string SocketPath(const std::string& directory, const char* name);

// Listens at `path` for the life of `owner` and runs `raise` on the GUI thread for every request.
// Only the holder of the guard listens, so whatever lies at `path` is left from a copy that died
// and is replaced. False when the socket cannot be made; the program then runs without it.
bool Listen(const std::string& path, QObject& owner, std::function<void()> raise);

enum class Answer {
    Raised,      // the running copy took the request
    NoListener,  // nothing listens at `path` (no copy, or one not yet listening)
    NoAnswer,    // something listens but took no request in time: a stopped or busy copy
};

// Connects to `path` and so asks the running copy to raise its window. Gives up after about a
// second: the socket never blocks, and a copy whose queue of requests is full (it is stopped, or
// busy) is asked again until then. Needs no Qt application object.
Answer AskToRaise(const std::string& path);

}  // namespace RunningCopy
