// Prints where the main window's shown controls are, for the X11 end-to-end script: one line per
// control, "name x y", the centre of the control in the window's client coordinates. The script
// adds the window's position and clicks there, so it needs no knowledge of this style's tab row.

#include "Unit1.h"

#include <QApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TForm1 window;
    window.show();
    QApplication::processEvents();

    QTextStream out(stdout);
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisible() || control->objectName().isEmpty() ||
            control->objectName().startsWith(u"qt_"_s)) {
            continue;
        }
        const QPoint centre = control->mapTo(&window, control->rect().center());
        out << control->objectName() << ' ' << centre.x() << ' ' << centre.y() << '\n';
    }
    return 0;
}
