#pragma once
// One running copy per user session: an advisory lock on a file named after the guard in the
// user's runtime directory, held until the process ends, however it ends.
//
// The runtime directory is $XDG_RUNTIME_DIR when it is an absolute path (the session owns it).
// Without one, the guard makes its own directory "quillmere-<uid>" under $TMPDIR (when absolute)
// or /tmp, with mode 0700, and trusts it only while it is a real directory, not a symbolic link,
// owned by this user, with no access for group or others.

#include <string>

namespace InstanceGuard {

// Takes the guard `name` for the rest of the process; `name` must be one file name (no '/', not
// "." or ".."). False when another copy holds it or the guard cannot be made: a directory, FIFO or
// symbolic link in the guard file's place, an unsafe or missing runtime directory. The lock is an
// open-file-description lock (F_OFD_SETLK) on a descriptor that is never closed, so the kernel
// frees it when the process ends, and two copies starting at once cannot both win. A second call
// in the same process opens a new description and so is refused like another copy.
bool Acquire(const char* name);

// The directory in which the last Acquire put, or found, the guard file, as an absolute path with
// no symbolic link in it; empty when Acquire found no usable directory. The running copy's other
// per-session files lie beside the guard.
std::string Directory();

}  // namespace InstanceGuard
