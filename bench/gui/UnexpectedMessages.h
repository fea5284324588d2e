#pragma once
// The window benchmarks expect no message box: one would stand in for the work being timed, so
// the first one ends the run with its text.

#include "MessageBox.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

inline void EndTheRunAtAnyMessageBox() {
    MessageBox::SetRecorder([](const QString& text) {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        std::exit(1);
    });
}
