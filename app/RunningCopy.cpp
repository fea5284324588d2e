/*
 * Lets one process ask another to raise its window over a Unix socket. Listen serves the socket
 * from Qt's event loop; AskToRaise merely connects, as the connection itself is the whole request
 * and no bytes follow.
 */
#include "RunningCopy.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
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
    // A socket file left by a crash would make listen fail. This also unlinks a live listener's
    // socket, so call Listen only while holding the instance guard.
    QLocalServer::removeServer(name);
    if (!server->listen(name) ||
        !QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner)) {
        delete server;
        return false;
    }
    QObject::connect(server, &QLocalServer::newConnection, server,
                     [server, raise = std::move(raise)] {
                         // One signal may stand for several waiting connections.
                         while (QLocalSocket* request = server->nextPendingConnection()) {
                             request->disconnectFromServer();
                             request->deleteLater();
                             raise();
                         }
                     });
    return true;
}

bool AskToRaise(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The last byte stays free for the terminating zero that the zeroed address supplies.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int request = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (request < 0) return false;
    // Success means the connection was queued, not that `raise` has run.
    const bool sent =
        connect(request, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(request);
    return sent;
}

}  // namespace RunningCopy
