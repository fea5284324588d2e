#include "OutputFile.h"

#include "Failures.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <vector>

namespace Cli {
namespace {

std::string Failure(const std::string& what, const std::string& path) {
    return "cannot " + what + " '" + path + "': " + std::strerror(errno);
}

// Symbolic links a path may go through, as the kernel allows (its MAXSYMLINKS).
constexpr int MaxLinks = 40;

// procfs, the file system of /proc, and the inode of its root.
constexpr long ProcFileSystem = 0x9fa0;  // PROC_SUPER_MAGIC
constexpr ino_t ProcRoot = 1;

std::string Joined(const std::string& directory, const std::string& part) {
    return directory == "/" ? "/" + part : directory + "/" + part;
}

// The directory above directory, which holds no symbolic link; throws RunError when directory
// is none, as the kernel refuses "file/..".
std::string Parent(const std::string& directory, const std::string& destination) {
    struct stat status {};
    if (stat(directory.c_str(), &status) != 0) throw RunError(Failure("follow", destination));
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        throw RunError(Failure("follow", destination));
    }
    const std::size_t slash = directory.rfind('/');
    const std::string last = slash == std::string::npos ? directory : directory.substr(slash + 1);
    if (directory == "/") return directory;
    if (last == "." || last == "..") return directory == "." ? ".." : directory + "/..";
    return slash == 0 ? "/" : directory.substr(0, slash);
}

// Pushes the parts of path onto pending so that the first part is taken first.
void PushParts(const std::string& path, std::vector<std::string>& pending) {
    std::vector<std::string> parts;
    for (std::size_t begin = 0; begin < path.size();) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        if (end > begin) parts.push_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
    pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

// Whether the kernel's fs.protected_symlinks rule lets this user follow a link that lives in
// directory: in a directory that is sticky and writable by all (/tmp), only a link of this user's
// or of the directory's owner, so that another user's link cannot choose the file we write.
bool MayFollow(const struct stat& directory, const struct stat& link) {
    const bool shared = (directory.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == directory.st_uid;
}

// Whether directory is a process's under /proc (/proc/self/fd), whose entries are no files to
// replace: a link there (/proc/self/fd/1) has a text that is no path to follow (pipe:[…], a
// deleted file's name), and only the kernel knows what it leads to. /proc itself holds plain
// links (/proc/self).
bool IsProcessDirectory(const std::string& directory) {
    struct statfs fileSystem {};
    struct stat status {};
    return statfs(directory.c_str(), &fileSystem) == 0 && fileSystem.f_type == ProcFileSystem &&
           stat(directory.c_str(), &status) == 0 && status.st_ino != ProcRoot;
}

// A name with every symbolic link on its way followed, part by part, as the kernel follows them,
// and the fs.protected_symlinks rule applied to each whatever the machine's setting: the file to
// replace or make, with no link left in its path; or a process's link under /proc in which the
// name ends (/dev/stdout leads to /proc/self/fd/1). Parts that do not exist are kept as they are,
// for the file's creation to report.
struct Resolution {
    std::string path;
    bool openFile = false;  // path is an entry of a process's directory under /proc
};

Resolution Resolve(const std::string& destination) {
    std::string resolved = destination.starts_with('/') ? "/" : ".";
    std::vector<std::string> pending;
    PushParts(destination, pending);
    for (int links = 0; !pending.empty();) {
        const std::string part = std::move(pending.back());
        pending.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            resolved = Parent(resolved, destination);
            continue;
        }
        const std::string path = Joined(resolved, part);
        if (pending.empty() && IsProcessDirectory(resolved)) return {path, true};
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            resolved = path;
            continue;
        }
        struct stat directory {};
        if (stat(resolved.c_str(), &directory) != 0) throw RunError(Failure("follow", destination));
        if (!MayFollow(directory, status)) {
            // Relative names are walked from ".", which the message leaves out.
            const std::string shown = path.starts_with("./") ? path.substr(2) : path;
            throw RunError("not following '" + shown +
                           "': another user's link in a sticky directory that all may write to");
        }
        if (++links > MaxLinks) {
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
        const std::string next(target, static_cast<std::size_t>(length));
        if (next.starts_with('/')) resolved = "/";
        PushParts(next, pending);
    }
    return {resolved, false};
}

std::string OpenFileRefusal(const std::string& destination) {
    return "'" + destination +
           "' is not standard output, the one open file -o can name; name the file itself, or "
           "write to standard output (-o -)";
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

bool LeadsToStandardOutput(const std::string& destination) {
    if (destination == "-") return true;
    if (destination.ends_with('/')) return false;
    const Resolution resolution = Resolve(destination);
    struct stat output {};
    struct stat target {};
    const bool same = fstat(STDOUT_FILENO, &output) == 0 &&
                      stat(resolution.path.c_str(), &target) == 0 &&
                      output.st_dev == target.st_dev && output.st_ino == target.st_ino;
    if (resolution.openFile && !same) throw RunError(OpenFileRefusal(destination));
    return same;
}

OutputFile::OutputFile(const std::string& destination, Temporary first)
    : destination_(destination) {
    if (destination.ends_with('/')) throw RunError("'" + destination + "' names a directory");
    const Resolution resolution = Resolve(destination);
    if (resolution.openFile) throw RunError(OpenFileRefusal(destination));
    const std::string& target = resolution.path;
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
