#pragma once
// A process that holds a key or a plain text writes no core file: a core file would keep both
// on disk, readable long after the run.

namespace CoreDumps {

// Turns core dumps off for the rest of the process: the core size limit goes to zero and the
// process is marked not dumpable, which also covers a core pattern that pipes to a program (such
// a pipe ignores the size limit). Returns false when either step fails, which the programs report
// on standard error before they go on.
[[nodiscard]] bool Forbid();

}  // namespace CoreDumps
