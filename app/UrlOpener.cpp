/*
 * Passes an address to Qt's desktop services and ignores the result.
 */
#include "UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace UrlOpener {

void Open(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

}  // namespace UrlOpener
