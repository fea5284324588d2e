#pragma once
// The result of a run, written to a temporary file beside its destination and moved into place
// only when the run succeeds, so that a failed or interrupted run never leaves a partial or
// damaged file under the destination's name.

#include <string>

namespace Cli {

class OutputFile {
public:
    // Creates the temporary file in the destination's directory (a rename never crosses file
    // systems). It takes the mode an existing destination has, else 0666 less the umask, as a
    // shell redirection would. Throws RunError when it cannot be created, or when the destination
    // exists and is no regular file (a device or FIFO takes no rename).
    explicit OutputFile(const std::string& destination);
    // Removes the temporary file unless Commit succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The descriptor to write the result to.
    int descriptor() const { return descriptor_; }

    // Flushes the file to disk and renames it to the destination. Throws RunError on failure,
    // leaving the destination as it was.
    void Commit();

private:
    std::string destination_;
    std::string temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
};

}  // namespace Cli
