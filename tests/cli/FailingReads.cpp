// With fortification, <unistd.h> defines pread itself, inline; this file defines the real one.
#undef _FORTIFY_SOURCE

#include "FailingReads.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Set before a stream starts its threads and cleared after it joined them.
int failingDescriptor = -1;
off_t failingBegin = 0;
off_t failingEnd = 0;

}  // namespace

FailingReads::FailingReads(int descriptor, off_t begin, off_t end) {
    failingDescriptor = descriptor;
    failingBegin = begin;
    failingEnd = end;
}

FailingReads::~FailingReads() {
    failingDescriptor = -1;
}

// Takes the C library's place for the whole program, the stream code included.
extern "C" ssize_t pread(int descriptor, void* buffer, size_t count, off_t offset) {
    if (descriptor == failingDescriptor && offset < failingEnd &&
        offset + static_cast<off_t>(count) > failingBegin) {
        errno = EIO;
        return -1;
    }
    return syscall(SYS_pread64, descriptor, buffer, count, offset);
}
