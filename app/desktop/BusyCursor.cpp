/*
 * Pushes a wait cursor onto Qt's override stack for the object's lifetime, so nested objects each
 * undo just their own.
 */
#include "BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <utility>

namespace {

std::function<void()> installedHook;

}  // namespace

BusyCursor::BusyCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (installedHook) installedHook();
}

BusyCursor::~BusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}

void BusyCursor::SetShownHook(std::function<void()> hook) {
    installedHook = std::move(hook);
}
