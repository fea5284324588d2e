#pragma once
// The busy cursor over the whole program while an action runs on the GUI thread. The window takes
// no input until the action returns, and the cursor says so: it cannot change halfway through,
// since nothing redraws it while the thread is busy, so it is shown from the start of the work.
// A short action is over before the change can be seen.

#include <functional>

class BusyCursor {
public:
    // Shows the busy cursor (on top of any other cursor the program has set).
    BusyCursor();
    // Gives back the cursor that was there before.
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Installs a test hook, run once the busy cursor is shown, while the action still runs; an
    // empty one removes it.
    static void SetShownHook(std::function<void()> hook);
};
