#pragma once
// The skin: a style sheet carried inside the program and applied to the whole application, so the
// window and every message box share it. A widget whose "Tag" property is 99 keeps the plain look.
//
// How a widget is left out: Qt style sheets cannot exclude by a property's value, so every rule of
// the sheet is written for widgets whose dynamic property "skinned" is true, and the skin sets that
// property itself on every widget of the application, as it is polished (before the style sheet
// sees it) and again, with a fresh polish, whenever a "Tag" changes. "skinned" is false when the
// nearest Tag — the widget's own, else its parent's, up to its window — is 99, so the parts of a
// left-out control (the scroll bars of a text area, the tab bar of a page control) stay plain with
// it.
//
// The sheet sets no font. Note that while an application style sheet is active, Qt no longer hands
// a parent's font down to a child made or moved under a widget the sheet has touched (a page added
// to a page control, and what is on it), nor passes on a later change of a parent's font: a window
// that wants one font everywhere sets it on each control.

class QApplication;

namespace Skin {

inline constexpr int DisableTag = 99;
inline constexpr char DefaultResource[] = ":/skin.qss";

// Applies the skin read from `resource` to `application` and every widget it has or will have.
// When the resource cannot be read or is empty, switches the skin off (the application's style
// sheet is empty, the ordinary look) and returns false; nothing is shown.
bool Apply(QApplication& application, const char* resource = DefaultResource);

}  // namespace Skin
