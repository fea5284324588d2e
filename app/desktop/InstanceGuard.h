#pragma once
// One running copy per user: an advisory lock on a file named after the guard, in a directory
// that only this user can have made, held until the process ends, however it ends.
//
// The directory is the first of these that is a real directory (not a symbolic link) owned by
// this user with no access for group or others:
// 1. $XDG_RUNTIME_DIR, when it is an absolute path;
// 2. /run/user/<uid>, the per-user runtime directory of the login manager, which sessions
//    without that variable (su, sudo, ssh) still share with the desktop session;
// 3. "quillmere" in the user's cache directory ($XDG_CACHE_HOME when absolute, else
//    ~/.cache), made with mode 0700; the cache directory itself (made if missing) must be
//    owned by this user and writable by no one else.
// No other user can make any of them first, so no other user can keep a copy from starting.

#include <string>

namespace InstanceGuard {

enum class Outcome {
    Acquired,         // this copy holds the guard
    AnotherCopyRuns,  // another copy of this user holds it
    NoPlace,          // no directory above will do, or the guard file cannot be made or locked
};

struct Result {
    Outcome outcome;
    std::string problem;  // with NoPlace: why, as one line for standard error
};

// Takes the guard `name` for the rest of the process; `name` must be one file name (no '/', not
// "." or ".."). The lock is an open-file-description lock (F_OFD_SETLK) on a descriptor that is
// never closed, so the kernel frees it when the process ends, and two copies starting at once
// cannot both win. A second call in the same process opens a new description and so is refused
// like another copy. Anything but a regular file in the guard file's place gives NoPlace.
Result Acquire(const char* name);

// Acquire with another root for the per-user runtime directories than /run/user, for tests.
Result Acquire(const char* name, const std::string& userRuntimeRoot);

// The directory in which the last Acquire put, or found, the guard file, as an absolute path with
// no symbolic link in it; empty when Acquire found no usable directory. The running copy's other
// per-session files lie beside the guard.
std::string Directory();

}  // namespace InstanceGuard
