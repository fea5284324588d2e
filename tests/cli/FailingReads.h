#pragma once
// A stand-in for a bad region of a disk. The streams read regular files with pread; this test
// program defines its own pread (FailingReads.cpp), which fails with EIO every read of the chosen
// file that touches the chosen bytes while a FailingReads object lives, and passes every other
// read to the system.

#include <sys/types.h>

class FailingReads {
public:
    FailingReads(int descriptor, off_t begin, off_t end);
    ~FailingReads();
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;
};
