#pragma once
// The result of a run, written where no other user can read it and moved into place only when the
// run succeeds, so that a failed or interrupted run leaves neither a partial file under the
// destination's name nor the plain text anywhere beside it.
//
// The result goes into an unnamed file (O_TMPFILE) in the directory of the file to replace, linked
// into place at commit: it vanishes with the process however the process ends, kill -9 included.
// On a file system without unnamed files it goes into a named temporary file instead, which a
// failure removes, and so does SIGINT, SIGTERM, SIGHUP or SIGQUIT before the signal ends the
// process. Either way the temporary file is mode 0600 until the result is whole.

#include <string>

namespace Cli {

// Whether -o destination means this process's standard output, to be written as -o - writes it,
// whatever that output is (a file opened for append, a pipe, a terminal), and never renamed over:
// "-", or a name whose last target is the open file that standard output is (the same device and
// inode): /dev/stdout, /dev/fd/1, /proc/self/fd/1, a link to one of them, or the file the shell
// opened as standard output. Follows links as OutputFile does and throws RunError as it does for
// a link it refuses, and for a name of another open file (/dev/fd/3, /dev/stderr elsewhere).
bool LeadsToStandardOutput(const std::string& destination);

class OutputFile {
public:
    enum class Temporary { Unnamed, Named };

    // Prepares to replace destination. A symbolic link is followed, as far as it leads, and left in
    // place: its last target is the file replaced (or made), in that target's own directory, where
    // a rename never crosses file systems. Links are followed as the kernel follows them where
    // fs.protected_symlinks is set, whatever the machine's setting: in a directory that is sticky
    // and writable by all, a link (dangling or not) that belongs neither to this user nor to the
    // directory's owner is refused, wherever it stands on the way. The temporary file's name is
    // short and apart from the destination's, so any name the file system takes will do. With
    // Temporary::Named the unnamed file is not tried (for tests of the other way). Throws RunError
    // when the destination exists and is no regular file (a device or FIFO takes no rename; the
    // message says to use standard output), when it names a process's open file (/dev/fd/N), when a
    // link on its way is refused, or when the temporary file cannot be made.
    explicit OutputFile(const std::string& destination, Temporary first = Temporary::Unnamed);
    // Removes the temporary file unless Commit succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The descriptor to write the result to.
    int Descriptor() const { return descriptor_; }

    // Whether the result is in a named temporary file, the way without O_TMPFILE.
    bool Named() const { return !temporaryName_.empty(); }

    // Gives the file its final mode, flushes it to disk and puts it in place of the destination.
    // The final mode is that of a new file under the umask (0666 less the umask); a destination
    // that belongs to this user keeps its own mode, as far as that mode is within the new file's.
    // Throws RunError on failure, leaving the destination as it was.
    void Commit();

private:
    // Checks the file to replace, works out the final mode and makes the temporary file.
    void Prepare(Temporary first);

    std::string destination_;  // as the user named it, for messages
    std::string name_;         // of the file to replace, in its directory
    int directory_ = -1;       // the directory of the file to replace
    std::string temporaryName_;
    int descriptor_ = -1;
    unsigned finalMode_ = 0;
    bool committed_ = false;
};

}  // namespace Cli
