#pragma once
// Quillmere's start-up: one running copy per user session, the application's title and icon, the
// main window, and the event loop until that window is closed.

// Runs the program and returns its exit code, 0 on every path: a second copy, or one that cannot
// take the instance guard, ends at once without showing anything.
int RunProject1(int argc, char** argv);
