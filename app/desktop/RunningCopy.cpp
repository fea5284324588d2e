#include "RunningCopy.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace RunningCopy {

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
                             request->disconnectFromServer();
                             request->deleteLater();
                             raise();
                         }
                     });
    return true;
}

Answer AskToRaise(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return Answer::NoListener;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int request = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (request < 0) return Answer::NoListener;
    // A local connection is made at once or refused at once; EAGAIN means the listener's queue is
    // full, and only the listener can empty it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    Answer answer = Answer::NoAnswer;
    while (std::chrono::steady_clock::now() < deadline) {
        if (connect(request, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            answer = Answer::Raised;
            break;
        }
        if (errno != EAGAIN && errno != EINTR) {
            answer = Answer::NoListener;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(request);
    return answer;
}

}  // namespace RunningCopy
