#pragma once
// The program's message boxes: modal, captioned with the application title, the message, one OK
// button and no icon, centred on the screen. Tests install a recorder, so that no box ever waits
// for a click.

#include <functional>

class QString;
class QWidget;

namespace MessageBox {

// Shows `text` in a box owned by `owner` (the box takes the application's skin) and returns when
// the user has closed it.
void Show(QWidget* owner, const QString& text);

// From now on hands every message to `recorder` instead of showing a box; an empty recorder
// brings the boxes back.
void SetRecorder(std::function<void(const QString&)> recorder);

}  // namespace MessageBox
