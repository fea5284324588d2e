#include "OutputFile.h"

#include "Failures.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

namespace Cli {
namespace {

std::string Failure(const std::string& what, const std::string& path) {
    return "cannot " + what + " '" + path + "': " + std::strerror(errno);
}

// Symbolic links a path may go through, as the kernel allows (its MAXSYMLINKS).
constexpr int MaxLinks = 40;

// The path up to and with its last '/', or nothing.
std::string DirectoryPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where destination leads once every symbolic link on its last part is followed: the file that
// must be replaced, or made when the last link dangles.
std::string LastTarget(const std::string& destination) {
    std::string path = destination;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        if (links == MaxLinks) {
            errno = ELOOP;
            throw RunError(Failure("follow", destination));
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0) throw RunError(Failure("follow", destination));
        if (static_cast<std::size_t>(length) == sizeof target) {
            errno = ENAMETOOLONG;
            throw RunError(Failure("follow", destination));
        }
        std::string next(target, static_cast<std::size_t>(length));
        path = next.starts_with('/') ? next : DirectoryPart(path).append(next);
    }
}

unsigned CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A fresh name for a file beside the result, as short whatever the destination's name: one of
// 62^6 spellings, so that a name already taken is simply tried again.
std::string TemporaryName() {
    static constexpr char letters[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        throw RunError(std::string("cannot name a temporary file: ") + std::strerror(errno));
    }
    std::string name = ".quillmere-";
    for (const unsigned char byte : random) name += letters[byte % (sizeof letters - 1)];
    return name;
}

// Calls make with fresh names until one is free; returns what make returned last.
template <typename Make>
int WithFreshName(std::string& name, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName();
        const int result = make(name.c_str());
        if (result >= 0 || errno != EEXIST) return result;
    }
    return -1;
}

// ---- Removing the named temporary file when a signal ends the process ------------------------
// Only the way without O_TMPFILE needs this: an unnamed file goes with the process by itself.
// A signal the process was started with ignored stays ignored.

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
int removalDirectory = -1;
char removalName[32];
struct sigaction previousActions[std::size(EndingSignals)];

extern "C" void RemoveTemporaryAndRaise(int signalNumber) {
    unlinkat(removalDirectory, removalName, 0);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void RemoveOnEndingSignals(int directory, const std::string& name) {
    removalDirectory = directory;
    std::memcpy(removalName, name.c_str(), name.size() + 1);
    struct sigaction removal {};
    removal.sa_handler = RemoveTemporaryAndRaise;
    sigemptyset(&removal.sa_mask);
    for (const int each : EndingSignals) sigaddset(&removal.sa_mask, each);
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
        sigaction(EndingSignals[i], nullptr, &previousActions[i]);
        if (previousActions[i].sa_handler != SIG_IGN) {
            sigaction(EndingSignals[i], &removal, nullptr);
        }
    }
}

void KeepOnEndingSignals() {
    for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
        sigaction(EndingSignals[i], &previousActions[i], nullptr);
    }
}

}  // namespace

OutputFile::OutputFile(const std::string& destination, Temporary first)
    : destination_(destination) {
    const std::string target = LastTarget(destination);
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : target.substr(0, slash);
    name_ = target.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name_.empty() || name_ == "." || name_ == "..") {
        throw RunError("'" + destination + "' names a directory");
    }
    directory_ = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (directory_ < 0) throw RunError(Failure("open the directory of", destination));
    try {
        Prepare(first);
    } catch (...) {
        close(directory_);
        throw;
    }
}

void OutputFile::Prepare(Temporary first) {
    struct stat existing {};
    const bool exists = fstatat(directory_, name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) throw RunError(Failure("write", destination_));
    if (exists && !S_ISREG(existing.st_mode)) {
        throw RunError("'" + destination_ +
                       "' is not a regular file; write to standard output (-o -) instead");
    }
    const unsigned newFileMode = 0666 & ~CurrentUmask();
    const bool ours = exists && existing.st_uid == geteuid();
    finalMode_ = ours ? existing.st_mode & newFileMode : newFileMode;

    if (first == Temporary::Unnamed) {
        descriptor_ = openat(directory_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    }
    if (descriptor_ >= 0) return;
    descriptor_ = WithFreshName(temporaryName_, [&](const char* name) {
        return openat(directory_, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
    if (descriptor_ < 0) throw RunError(Failure("create a temporary file for", destination_));
    RemoveOnEndingSignals(directory_, temporaryName_);
}

OutputFile::~OutputFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (Named() && !committed_) {
        unlinkat(directory_, temporaryName_.c_str(), 0);
        KeepOnEndingSignals();
    }
    close(directory_);
}

void OutputFile::Commit() {
    if (fchmod(descriptor_, finalMode_) != 0 || fsync(descriptor_) != 0) {
        throw RunError(Failure("write", destination_));
    }
    std::string placed = temporaryName_;
    if (!Named()) {
        // Linking an open file by its descriptor without /proc needs a privilege users lack.
        const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
        const int linked = WithFreshName(placed, [&](const char* name) {
            return linkat(AT_FDCWD, self.c_str(), directory_, name, AT_SYMLINK_FOLLOW);
        });
        if (linked != 0) throw RunError(Failure("write", destination_));
        // Named now, the result is removed as the named temporary file would be.
        RemoveOnEndingSignals(directory_, placed);
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // The link made above is no use once the result cannot be put in place.
    const auto fail = [&](const char* what) {
        const int error = errno;
        if (!Named()) {
            unlinkat(directory_, placed.c_str(), 0);
            KeepOnEndingSignals();
        }
        errno = error;
        throw RunError(Failure(what, destination_));
    };
    if (close(descriptor) != 0) fail("write");
    if (renameat(directory_, placed.c_str(), directory_, name_.c_str()) != 0) fail("replace");
    committed_ = true;
    KeepOnEndingSignals();
}

}  // namespace Cli
