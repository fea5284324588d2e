#include "OutputFile.h"

#include "Failures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Cli {
namespace {

std::string Failure(const std::string& what, const std::string& path) {
    return "cannot " + what + " '" + path + "': " + std::strerror(errno);
}

}  // namespace

OutputFile::OutputFile(const std::string& destination) : destination_(destination) {
    struct stat existing {};
    const bool exists = stat(destination.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        throw RunError("'" + destination + "' is not a regular file; write to standard output");
    }
    const std::size_t slash = destination.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string directory = destination.substr(0, nameStart);
    const std::string name = destination.substr(nameStart);
    temporary_ = directory + "." + name + ".XXXXXX";
    descriptor_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (descriptor_ < 0) throw RunError(Failure("create a temporary file for", destination));

    mode_t mode;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(descriptor_, mode);
}

OutputFile::~OutputFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!committed_) unlink(temporary_.c_str());
}

void OutputFile::Commit() {
    if (fsync(descriptor_) != 0) throw RunError(Failure("write", destination_));
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (close(descriptor) != 0) throw RunError(Failure("write", destination_));
    if (rename(temporary_.c_str(), destination_.c_str()) != 0) {
        throw RunError(Failure("replace", destination_));
    }
    committed_ = true;
}

}  // namespace Cli
