#pragma once
// The desktop clipboard (the one that Ctrl+C and Ctrl+V use, not the X11 mouse selection), reached
// by the text areas' copy and paste buttons. Texts go on it as plain text; a secret one also
// carries the hint that password managers set (x-kde-passwordManagerHint: secret), which KDE's
// and other clipboard managers honour by keeping it out of their history.

#include "SeamRecorder.h"

class TextArea;

namespace Clipboard {

// Whether a copied text may stay in a clipboard manager's history.
enum class Content { Public, Secret };

// Puts the selected text of `area` on the clipboard as `content`. With nothing selected the
// clipboard keeps what it holds. A recorder takes the text instead.
void CopySelection(const TextArea& area, Content content);

// Inserts the clipboard's text at the caret of `area`, replacing its selection. With no text on
// the clipboard (a picture, or nothing) the area stays as it is. Pasting reads the clipboard with
// or without a recorder: a test fills it itself, on the offscreen platform the process's own.
void PasteInto(TextArea& area);

// Installs the test recorder for copies (see SeamRecorder.h).
void SetRecorder(SeamRecorder recorder);

}  // namespace Clipboard
