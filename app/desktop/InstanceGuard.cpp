#include "InstanceGuard.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace InstanceGuard {
namespace {

bool IsAbsolutePath(const char* path) {
    return path != nullptr && path[0] == '/';
}

bool IsOneFileName(const char* name) {
    return name != nullptr && name[0] != '\0' && std::strchr(name, '/') == nullptr &&
           std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// Every directory is opened without following a symbolic link and then checked through the
// open descriptor, so nothing can swap it between the check and the use.
// `forbidden` is the mode bits no one but the owner may have.
int OpenOwnDirectory(int parent, const std::string& path, mode_t forbidden) {
    const int directory =
        openat(parent, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory < 0) return -1;
    struct stat status {};
    if (fstat(directory, &status) != 0 || status.st_uid != geteuid() ||
        (status.st_mode & forbidden) != 0) {
        close(directory);
        return -1;
    }
    return directory;
}

int OpenPrivateDirectory(const std::string& path) {
    return OpenOwnDirectory(AT_FDCWD, path, 0077);
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (IsAbsolutePath(home)) return home;
    const passwd* user = getpwuid(geteuid());
    return user != nullptr && IsAbsolutePath(user->pw_dir) ? user->pw_dir : "";
}

// "quillmere" under the user's cache directory, both made when missing.
int OpenCacheDirectory(std::string& tried) {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    std::string cache;
    if (IsAbsolutePath(cacheHome)) {
        cache = cacheHome;
    } else if (const std::string home = HomeDirectory(); !home.empty()) {
        cache = home + "/.cache";
    } else {
        tried = "no home directory";
        return -1;
    }
    tried = cache + "/quillmere";
    mkdir(cache.c_str(), 0700);
    const int parent = OpenOwnDirectory(AT_FDCWD, cache, 0022);
    if (parent < 0) return -1;
    mkdirat(parent, "quillmere", 0700);
    const int directory = OpenOwnDirectory(parent, "quillmere", 0077);
    close(parent);
    return directory;
}

int OpenGuardDirectory(const std::string& userRuntimeRoot, std::string& tried) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsAbsolutePath(runtime)) {
        const int directory = OpenPrivateDirectory(runtime);
        if (directory >= 0) return directory;
    }
    const int userRuntime = OpenPrivateDirectory(userRuntimeRoot + "/" + std::to_string(geteuid()));
    if (userRuntime >= 0) return userRuntime;
    return OpenCacheDirectory(tried);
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

Result Acquire(const char* name) {
    return Acquire(name, "/run/user");
}

Result Acquire(const char* name, const std::string& userRuntimeRoot) {
    if (!IsOneFileName(name)) return {Outcome::NoPlace, "the guard's name is no file name"};
    LastDirectory().clear();
    std::string tried;
    const int directory = OpenGuardDirectory(userRuntimeRoot, tried);
    if (directory < 0) {
        return {Outcome::NoPlace,
                "no private directory for the single-instance lock: $XDG_RUNTIME_DIR and " +
                    userRuntimeRoot + "/" + std::to_string(geteuid()) + " are unusable and so is " +
                    tried + " (it must be a directory of this user's that no one else can write)"};
    }
    LastDirectory() = PathOf(directory);

    // O_NONBLOCK keeps a FIFO or device in the guard's place from holding up the open; such a
    // thing is refused below anyway.
    const int guard =
        openat(directory, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    close(directory);
    const std::string cannotLock =
        std::string("cannot lock the single-instance guard '") + name + "': ";
    if (guard < 0) return {Outcome::NoPlace, cannotLock + std::strerror(errno)};

    struct stat status {};
    if (fstat(guard, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(guard);
        return {Outcome::NoPlace, cannotLock + "not a regular file"};
    }
    struct flock wholeFile {};
    wholeFile.l_type = F_WRLCK;
    wholeFile.l_whence = SEEK_SET;
    if (fcntl(guard, F_OFD_SETLK, &wholeFile) != 0) {
        const int error = errno;
        close(guard);
        if (error == EAGAIN || error == EACCES) return {Outcome::AnotherCopyRuns, {}};
        return {Outcome::NoPlace, cannotLock + std::strerror(error)};
    }
    // `guard` stays open on purpose: the lock lives exactly as long as this process.
    return {Outcome::Acquired, {}};
}

}  // namespace InstanceGuard
