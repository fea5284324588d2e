#pragma once
// Quillmere's start-up: one running copy per user session, the application's title and icon, the
// main window, and the event loop until that window is closed.

class QCoreApplication;

// Runs the program and returns its exit code. A second copy asks the running copy to raise its
// window and ends with 0: silently once the running copy has answered, or after about a second
// with one line on standard error when it has not (it is stopped or busy). One that cannot take
// the instance guard says why in one line and ends with 0. With no display to open the window on,
// it prints one line on standard error and returns 1.
int RunProject1(int argc, char** argv);

// Installs Qt's own texts (message box buttons, the text fields' context menus) in Simplified
// Chinese, whatever the user's locale, as every other text of the window is Chinese. False, and
// nothing changes, when Qt's translations are not installed.
bool LoadQtChineseTexts(QCoreApplication& application);
