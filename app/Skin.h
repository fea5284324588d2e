#pragma once
// The skin: a style sheet carried inside the program and applied to the whole application, so the
// window and every message box share it. A widget whose "Tag" property is 99 keeps the plain look.

class QApplication;

namespace Skin {

inline constexpr int DisableTag = 99;
inline constexpr char DefaultResource[] = ":/skin.qss";

// Applies the skin read from `resource`; when it cannot be read, leaves the ordinary look and
// returns false.
bool Apply(QApplication& application, const char* resource = DefaultResource);

}  // namespace Skin
