#pragma once
// The program's message boxes: modal, captioned with the application title, the message, one OK
// button and no icon, centred on the screen, and never narrower than their caption needs. Tests
// install a recorder, so that no box ever waits for a click.

#include "SeamRecorder.h"

class QString;
class QWidget;

namespace MessageBox {

// Shows `text` in a box owned by `owner` (the box takes the application's skin) and returns when
// the user has closed it. A recorder takes the text instead.
void Show(QWidget* owner, const QString& text);

// Installs the test recorder (see SeamRecorder.h).
void SetRecorder(SeamRecorder recorder);

}  // namespace MessageBox
