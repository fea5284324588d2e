#include "RunningCopy.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace RunningCopy {
namespace {

using Clock = std::chrono::steady_clock;

// The one byte of the answer: the window has been raised.
constexpr char RaisedAnswer = '+';

// True when the start behind `request` has closed its end, so that reading would give the end of
// the stream at once.
bool HasHungUp(const QLocalSocket& request) {
    char byte = 0;
    return recv(static_cast<int>(request.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) ==
           0;
}

// A connected socket to `address`, or -1 when none could be made before `deadline`. A local
// connection is made or refused at once: EAGAIN means the listener's queue is full, ENOENT and
// ECONNREFUSED that nothing listens yet (the copy is still starting) or any more; each is tried
// again until the deadline.
int Connect(const sockaddr_un& address, Clock::time_point deadline) {
    while (true) {
        const int request = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (request < 0) return -1;
        if (connect(request, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return request;
        }
        const int error = errno;
        close(request);
        const bool worthAnotherTry =
            error == EAGAIN || error == EINTR || error == ENOENT || error == ECONNREFUSED;
        if (!worthAnotherTry || Clock::now() + std::chrono::milliseconds(20) >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Waits until `deadline` for the answer on `request`.
bool ReadsTheAnswer(int request, Clock::time_point deadline) {
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd readable{request, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char byte = 0;
        const ssize_t got = read(request, &byte, 1);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return got == 1 && byte == RaisedAnswer;
    }
}

}  // namespace

std::string SocketPath(const std::string& directory, const char* name) {
    return directory + '/' + name + ".raise";
}

bool Listen(const std::string& path, QObject& owner, std::function<void()> raise) {
    const QString name = QString::fromStdString(path);
    auto* server = new QLocalServer(&owner);
    // Made in a private directory and moved into place, so it is never reachable by others.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    if (!server->listen(name) ||
        !QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner)) {
        delete server;
        return false;
    }
    QObject::connect(server, &QLocalServer::newConnection, server,
                     [server, raise = std::move(raise)] {
                         while (QLocalSocket* request = server->nextPendingConnection()) {
                             if (!HasHungUp(*request)) {
                                 raise();
                                 // Written now: the socket is deleted before the event loop
                                 // would write it.
                                 request->write(&RaisedAnswer, 1);
                                 request->flush();
                             }
                             request->disconnectFromServer();
                             request->deleteLater();
                         }
                     });
    return true;
}

Answer AskToRaise(const std::string& path) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return Answer::NoAnswer;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int request = Connect(address, deadline);
    if (request < 0) return Answer::NoAnswer;
    const bool raised = ReadsTheAnswer(request, deadline);
    close(request);
    return raised ? Answer::Raised : Answer::NoAnswer;
}

}  // namespace RunningCopy
