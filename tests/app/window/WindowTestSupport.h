#pragma once
// What the window tests share: the window's controls found by their names, as the control table
// gives them.

#include "TextArea.h"

#include <QString>
#include <QWidget>

// The control of `window` named `name`; a missing one ends the test program with its name.
template <class Control>
Control* FindControl(const QWidget& window, const QString& name) {
    auto* control = window.findChild<Control*>(name);
    if (!control) qFatal("the window has no control named %s", qPrintable(name));
    return control;
}

// The text areas that the button named `button` reads and writes: Encrypt ("Button2") reads
// Memo_B into Memo_A, Decrypt ("Button1") the other way.
struct CipherAreas {
    TextArea* source;
    TextArea* target;
};

inline CipherAreas CipherAreasOf(const QWidget& window, const QString& button) {
    const bool encrypt = button == QStringLiteral("Button2");
    auto* cipher = FindControl<TextArea>(window, QStringLiteral("Memo_A"));
    auto* plain = FindControl<TextArea>(window, QStringLiteral("Memo_B"));
    return encrypt ? CipherAreas{plain, cipher} : CipherAreas{cipher, plain};
}
