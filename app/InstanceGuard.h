#pragma once
// One running copy per user session: an advisory lock on a file named after the guard in the
// user's runtime directory, held until the process ends, however it ends.

namespace InstanceGuard {

// Takes the guard `name` for the rest of the process. False when another copy holds it or the
// guard cannot be made (a directory in its place, an unsafe runtime directory, ...).
bool Acquire(const char* name);

}  // namespace InstanceGuard
