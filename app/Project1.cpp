#include "Project1.h"

#include "CoreDumps.h"
#include "InstanceGuard.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int RunProject1(int argc, char** argv) {
    // The window will hold a key and a plain text: no core file may keep them.
    CoreDumps::Forbid();
    // The guard comes first, so that a second copy ends before it touches the display.
    const InstanceGuard::Result guard = InstanceGuard::Acquire("title");
    if (guard.outcome == InstanceGuard::Outcome::NoPlace) {
        std::fprintf(stderr, "quillmere: %s\n", guard.problem.c_str());
    }
    if (guard.outcome != InstanceGuard::Outcome::Acquired) return 0;

    QApplication application(argc, argv);
    // The application's title captions the message boxes. It is set as the name and not as the
    // display name, which Qt would append to the window's caption.
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillmere.ico")));

    TForm1 window;
    Form1 = &window;
    window.show();
    QApplication::exec();
    Form1 = nullptr;
    return 0;
}
