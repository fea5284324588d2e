/*
 * Open hands an address to the installed recorder when there is one and otherwise to
 * QDesktopServices; SetRecorder replaces that one shared recorder.
 */
#include "UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace UrlOpener {
namespace {

SeamRecorder installedRecorder;

}  // namespace

void Open(const QUrl& address) {
    if (installedRecorder) {
        installedRecorder(address.toString(QUrl::FullyEncoded));
        return;
    }
    QDesktopServices::openUrl(address);
}

void SetRecorder(SeamRecorder recorder) {
    installedRecorder = std::move(recorder);
}

}  // namespace UrlOpener
