#pragma once
// A window of fixed size that a compositor maximises anyway. Qt's own title bar on Wayland always
// offers a maximise button, and a compositor such as weston maximises a window whatever its size
// limits, then ends the connection (a protocol error) unless the window takes the maximised size.
// So the window lets its size limits go while the compositor holds it maximised, asks at once to
// be restored once it has drawn itself at that size, and takes its fixed size back when restored,
// or when the compositor has not maximised it within a second.
// On other platforms the window manager honours the limits, and the size is simply fixed.

class QSize;
class QWidget;

namespace FixedSize {

// Fixes `window`'s client area at `size` and keeps it so through maximise requests, as above.
void Keep(QWidget& window, QSize size);

}  // namespace FixedSize
