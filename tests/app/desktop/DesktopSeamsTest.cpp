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
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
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

// The width of the box that shows `text`, read while it is open; it is then closed with OK.
int ShownWidth(const QString& text) {
    int width = 0;
    QTimer::singleShot(0, [&width] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        width = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    MessageBox::Show(nullptr, text);
    return width;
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

    // The caption "Quillmere" stays whole beside the frame's buttons however short the message.
    void boxIsWideEnoughForItsWholeCaption_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one character") << u"好"_s;
        QTest::newRow("the empty-key message") << u"密匙密码不能为空."_s;
        QTest::newRow("the recommend message") << u"Quillmere下载地址复制成功!"_s;
    }

    void boxIsWideEnoughForItsWholeCaption() {
        QFETCH(QString, text);
        const int width = ShownWidth(text);
        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        titleFont.setBold(true);
        const int caption = QFontMetrics(titleFont).horizontalAdvance(u"Quillmere"_s);
        const int buttons = 3 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        QVERIFY2(width >= caption + buttons,
                 qPrintable(QStringLiteral("the box is %1 px wide; its caption takes %2 px and "
                                           "the frame's three buttons %3 px")
                                .arg(width)
                                .arg(caption)
                                .arg(buttons)));
    }

    // The caption sets the least width, not the width: a long message widens the box further.
    void longMessageWidensTheBoxBeyondItsCaption() {
        QVERIFY(ShownWidth(QString(60, u'长')) > ShownWidth(u"好"_s));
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
        Clipboard::CopySelection(area, Clipboard::Content::Public);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"earlier"_s);

        Select(area, u"第一行\n第二行"_s, 6);
        Clipboard::CopySelection(area, Clipboard::Content::Public);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"第一行\n第二"_s);
    }

    // Only a secret carries the hint that keeps it out of a clipboard manager's history; both are
    // plain text.
    void copyHintsAtASecretOnly_data() {
        QTest::addColumn<Clipboard::Content>("content");
        QTest::addColumn<bool>("hinted");
        QTest::newRow("public") << Clipboard::Content::Public << false;
        QTest::newRow("secret") << Clipboard::Content::Secret << true;
    }

    void copyHintsAtASecretOnly() {
        QFETCH(Clipboard::Content, content);
        QFETCH(bool, hinted);
        TextArea area;
        Select(area, u"密文或明文"_s, 5);
        Clipboard::CopySelection(area, content);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        QCOMPARE(data->text(), u"密文或明文"_s);
        QCOMPARE(data->hasFormat(u"x-kde-passwordManagerHint"_s), hinted);
        if (hinted) QCOMPARE(data->data(u"x-kde-passwordManagerHint"_s), QByteArray("secret"));
    }

    void recorderTakesTheCopyInsteadOfTheClipboard() {
        TextArea area;
        QGuiApplication::clipboard()->setText(u"earlier"_s);
        QStringList recorded;
        Clipboard::SetRecorder([&recorded](const QString& text) { recorded << text; });
        Select(area, u"ab\ncd"_s, 4);
        Clipboard::CopySelection(area, Clipboard::Content::Public);
        Select(area, u"ab\ncd"_s, 0);
        Clipboard::CopySelection(area, Clipboard::Content::Public);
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
