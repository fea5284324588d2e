#pragma once
// Opening a web address in the desktop's default browser.

#include "SeamRecorder.h"

class QUrl;

namespace UrlOpener {

// Hands `address` to the desktop; whether a browser opens is neither awaited nor reported. A
// recorder takes the address instead, fully percent-encoded.
void Open(const QUrl& address);

// Installs the test recorder (see SeamRecorder.h).
void SetRecorder(SeamRecorder recorder);

}  // namespace UrlOpener
