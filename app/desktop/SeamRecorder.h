#pragma once
// The test hook that every desktop seam (message box, clipboard, URL opener) has: once a recorder
// is installed, the seam hands it the text it would have shown, copied or opened and leaves the
// desktop alone, so that a test run never waits for a click, never overwrites the user's
// clipboard and never starts a browser. An empty recorder gives the desktop back.

#include <functional>

class QString;

using SeamRecorder = std::function<void(const QString& text)>;
