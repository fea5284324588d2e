#pragma once
// Opening a web address in the desktop's default browser.

class QUrl;

namespace UrlOpener {

// Hands `address` to the desktop; whether a browser opens is neither awaited nor reported.
void Open(const QUrl& address);

}  // namespace UrlOpener
