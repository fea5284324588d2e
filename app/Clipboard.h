#pragma once
// The desktop clipboard (the one that Ctrl+C and Ctrl+V use, not the X11 mouse selection), reached
// by the text areas' copy and paste buttons. Texts go on it as plain text only.

class QPlainTextEdit;

namespace Clipboard {

// Puts the selected text of `area` on the clipboard. With nothing selected the clipboard keeps
// what it holds.
void CopySelection(const QPlainTextEdit& area);

// Inserts the clipboard's text at the caret of `area`, replacing its selection. With no text on
// the clipboard (a picture, or nothing) the area stays as it is.
void PasteInto(QPlainTextEdit& area);

}  // namespace Clipboard
