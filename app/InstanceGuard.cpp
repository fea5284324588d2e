#include "InstanceGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace InstanceGuard {
namespace {

bool IsAbsolutePath(const char* path) {
    return path != nullptr && path[0] == '/';
}

bool IsOneFileName(const char* name) {
    return name != nullptr && name[0] != '\0' && std::strchr(name, '/') == nullptr &&
           std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// The fallback directory is opened without following a symbolic link and then checked through the
// open descriptor, so nothing can swap it between the check and the use.
int OpenPrivateDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string path = IsAbsolutePath(base) ? base : "/tmp";
    path += "/quillmere-" + std::to_string(geteuid());
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return -1;

    const int directory = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory < 0) return -1;
    struct stat status {};
    if (fstat(directory, &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != geteuid() || (status.st_mode & 0077) != 0) {
        close(directory);
        return -1;
    }
    return directory;
}

int OpenRuntimeDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsAbsolutePath(runtime)) return open(runtime, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return OpenPrivateDirectory();
}

std::string& LastDirectory() {
    static std::string directory;
    return directory;
}

// The path of an open directory, as the kernel resolved it when it was opened.
std::string PathOf(int directory) {
    const std::string link = "/proc/self/fd/" + std::to_string(directory);
    char path[4096];
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
    return std::string(path, static_cast<std::size_t>(length));
}

}  // namespace

std::string Directory() {
    return LastDirectory();
}

bool Acquire(const char* name) {
    if (!IsOneFileName(name)) return false;
    LastDirectory().clear();
    const int directory = OpenRuntimeDirectory();
    if (directory < 0) return false;
    LastDirectory() = PathOf(directory);

    // O_NONBLOCK keeps a FIFO or device in the guard's place from holding up the open; such a
    // thing is refused below anyway.
    const int guard = openat(directory, name,
                             O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    close(directory);
    if (guard < 0) return false;

    struct stat status {};
    struct flock wholeFile {};
    wholeFile.l_type = F_WRLCK;
    wholeFile.l_whence = SEEK_SET;
    if (fstat(guard, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(guard, F_OFD_SETLK, &wholeFile) != 0) {
        close(guard);
        return false;
    }
    // `guard` stays open on purpose: the lock lives exactly as long as this process.
    return true;
}

}  // namespace InstanceGuard
