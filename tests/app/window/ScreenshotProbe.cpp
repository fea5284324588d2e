// Shows the main window as in use (a message and its cipher text), under the desktop's palette or
// a dark one, and saves what the screen shows of it: the README's screenshots, taken on a real X
// server by scripts/screenshot.sh.
// Usage: quillmere_screenshot_probe PICTURE [dark]

#include "DarkPalette.h"
#include "TextArea.h"
#include "Unit1.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Quillmere"_s);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: quillmere_screenshot_probe PICTURE [dark]\n";
        return 2;
    }
    if (arguments.value(2) == u"dark"_s) QApplication::setPalette(DarkPalette());

    TForm1 window;
    window.Memo_B->setPlainText(u"今晚七点，老地方见。\n"_s);
    window.Button2Click();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    QTest::qWait(500);
    const QPixmap picture = window.screen()->grabWindow(window.winId());
    return picture.save(arguments.at(1), "PNG") ? 0 : 1;
}
