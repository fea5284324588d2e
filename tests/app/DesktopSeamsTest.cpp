// The desktop seams with and without their recorders. Without one, the message box is modal,
// owned by the window and centred on the screen, captioned with the application title, the text,
// one OK button and no icon (the test reads the open box and presses OK, so it never waits for a
// person); the clipboard is the offscreen platform's own, and the address goes to a URL handler
// the test installs.

#include "Clipboard.h"
#include "MessageBox.h"
#include "TextArea.h"
#include "UrlOpener.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDesktopServices>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Takes the addresses the desktop would have opened.
class UrlHandler : public QObject {
    Q_OBJECT

public:
    QStringList opened;

public slots:
    void openUrl(const QUrl& address) { opened << address.toString(QUrl::FullyEncoded); }
};

// An area holding text with `selected` characters from the start selected.
void Select(TextArea& area, const QString& text, int selected) {
    area.setPlainText(text);
    area.setSelection(0, selected);
}

}  // namespace

class DesktopSeamsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(u"Quillmere"_s); }

    void showsAModalBoxWithOneOkButtonAndNoIconCentredOnTheScreen() {
        // The owner lies in a corner, so a box centred over it would be far from the centre.
        QWidget owner;
        owner.setGeometry(0, 0, 120, 90);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        struct Seen {
            bool found = false;
            QString caption, text;
            QMessageBox::Icon icon = QMessageBox::Information;
            qsizetype buttons = 0;
            bool okButton = false;
            bool modal = false;
            QWidget* parent = nullptr;
            QPoint centre;
        } seen;
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = {true,           box->windowTitle(),    box->text(),
                    box->icon(),    box->buttons().size(), box->button(QMessageBox::Ok) != nullptr,
                    box->isModal(), box->parentWidget(),   box->frameGeometry().center()};
            box->button(QMessageBox::Ok)->click();
        });

        MessageBox::Show(&owner, u"密匙密码不能为空."_s);

        QVERIFY2(seen.found, "no modal message box was open");
        QCOMPARE(seen.caption, u"Quillmere"_s);
        QCOMPARE(seen.text, u"密匙密码不能为空."_s);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, 1);
        QVERIFY(seen.okButton);
        QVERIFY(seen.modal);
        QCOMPARE(seen.parent, &owner);
        const QPoint offCentre = seen.centre - owner.screen()->geometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("the box's centre is %1,%2 from the screen's")
                                .arg(offCentre.x())
                                .arg(offCentre.y())));
    }

    void recorderTakesTheMessageInsteadOfABox() {
        QStringList recorded;
        MessageBox::SetRecorder([&recorded](const QString& text) { recorded << text; });
        MessageBox::Show(nullptr, u"first"_s);
        MessageBox::Show(nullptr, u"second"_s);
        MessageBox::SetRecorder({});
        QCOMPARE(recorded, (QStringList{u"first"_s, u"second"_s}));
    }

    // A selection over a line break reaches the clipboard with LF, not U+2029; nothing selected
    // leaves the clipboard as it was.
    void copyPutsTheSelectionOnTheClipboard() {
        TextArea area;
        QGuiApplication::clipboard()->setText(u"earlier"_s);
        Select(area, u"第一行\n第二行"_s, 0);
        Clipboard::CopySelection(area);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"earlier"_s);

        Select(area, u"第一行\n第二行"_s, 6);
        Clipboard::CopySelection(area);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"第一行\n第二"_s);
    }

    void recorderTakesTheCopyInsteadOfTheClipboard() {
        TextArea area;
        QGuiApplication::clipboard()->setText(u"earlier"_s);
        QStringList recorded;
        Clipboard::SetRecorder([&recorded](const QString& text) { recorded << text; });
        Select(area, u"ab\ncd"_s, 4);
        Clipboard::CopySelection(area);
        Select(area, u"ab\ncd"_s, 0);
        Clipboard::CopySelection(area);
        Clipboard::SetRecorder({});
        QCOMPARE(recorded, QStringList{u"ab\nc"_s});
        QCOMPARE(QGuiApplication::clipboard()->text(), u"earlier"_s);
    }

    // Paste replaces the selection with the clipboard's text; a picture inserts nothing.
    void pasteInsertsTheClipboardsText() {
        TextArea area;
        QGuiApplication::clipboard()->setText(u"你好"_s);
        Select(area, u"abcdef"_s, 2);
        Clipboard::PasteInto(area);
        QCOMPARE(area.toPlainText(), u"你好cdef"_s);

        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(picture);
        Select(area, u"abcdef"_s, 2);
        Clipboard::PasteInto(area);
        QCOMPARE(area.toPlainText(), u"abcdef"_s);
    }

    void addressGoesToTheDesktopOrTheRecorder() {
        UrlHandler desktop;
        QDesktopServices::setUrlHandler(u"http"_s, &desktop, "openUrl");
        const QUrl address(u"http://quillmere.test/?qq=1%2B1"_s);
        UrlOpener::Open(address);
        QStringList recorded;
        UrlOpener::SetRecorder([&recorded](const QString& text) { recorded << text; });
        UrlOpener::Open(address);
        UrlOpener::SetRecorder({});
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QCOMPARE(desktop.opened, QStringList{u"http://quillmere.test/?qq=1%2B1"_s});
        QCOMPARE(recorded, QStringList{u"http://quillmere.test/?qq=1%2B1"_s});
    }
};

QTEST_MAIN(DesktopSeamsTest)
#include "DesktopSeamsTest.moc"
