#pragma once
// The channel through which a second start asks the running copy to show its window: a local
// stream socket beside the instance guard's lock, in the user's own runtime directory, mode 0600,
// so only the same user can reach it. A connection is the request; the running copy answers it
// with one byte once it has raised its window, from its GUI thread, so that a copy that is
// stopped or busy gives no answer although the kernel queues the connection for it.

#include <functional>
#include <string>

class QObject;

namespace RunningCopy {

// The socket's path for the guard `name` whose lock lies in `directory`.
std::string SocketPath(const std::string& directory, const char* name);

// Listens at `path` for the life of `owner`; for every request runs `raise` on the GUI thread and
// then answers. A request whose start has stopped waiting (it closed its end) is dropped without
// a raise, so that a start that said the window was not raised told the truth. Only the holder of
// the guard listens, so whatever lies at `path` is left from a copy that died and is replaced.
// False when the socket cannot be made; the program then runs without it.
bool Listen(const std::string& path, QObject& owner, std::function<void()> raise);

enum class Answer {
    Raised,    // the running copy raised its window and said so
    NoAnswer,  // no answer within about a second: the copy is stopped, busy, still starting or
               // not listening at all
};

// Connects to `path`, so asking the running copy to raise its window, and waits for its answer,
// about a second in all: a copy whose queue of requests is full, or that is not listening yet, is
// asked again until then. Needs no Qt application object.
Answer AskToRaise(const std::string& path);

}  // namespace RunningCopy
