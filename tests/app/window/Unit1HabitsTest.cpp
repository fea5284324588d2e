// The window's desktop habits, driven as a user would with the window shown and active: Ctrl+Enter
// in a text area runs the action that reads it, the buttons' tooltips say so, and Tab still goes
// its old way; the busy cursor covers the cipher's work and nothing else; a copy of the message
// carries the clipboard managers' secret hint, a copy of the cipher text or the recommendation
// does not. Messages go to the message box's recorder; copies reach the offscreen platform's own
// clipboard.

#include "BusyCursor.h"
#include "MessageBox.h"
#include "Unit1.h"
#include "WindowTest.h"
#include "WindowTestSupport.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString SecretHint = u"x-kde-passwordManagerHint"_s;

}  // namespace

class Unit1HabitsTest : public WindowTest {
    Q_OBJECT

public:
    Unit1HabitsTest() : WindowTest(Showing::Active) {}

private slots:
    void cleanup() {
        BusyCursor::SetShownHook({});
        WindowTest::cleanup();
    }

    // Each row: the area with the focus, the key pressed with Ctrl, the keypad or not, and the
    // area that must then hold the other's text under the default key.
    void ctrlEnterRunsTheActionThatReadsTheArea_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("target");
        QTest::newRow("message area, Return: encrypt")
            << u"Memo_B"_s << int(Qt::Key_Return) << false << u"Memo_A"_s;
        QTest::newRow("message area, keypad Enter: encrypt")
            << u"Memo_B"_s << int(Qt::Key_Enter) << true << u"Memo_A"_s;
        QTest::newRow("cipher area, Return: decrypt")
            << u"Memo_A"_s << int(Qt::Key_Return) << false << u"Memo_B"_s;
        QTest::newRow("cipher area, keypad Enter: decrypt")
            << u"Memo_A"_s << int(Qt::Key_Enter) << true << u"Memo_B"_s;
    }

    void ctrlEnterRunsTheActionThatReadsTheArea() {
        QFETCH(QString, area);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(QString, target);
        // "hello" under the key 580, as the README shows it.
        Area(u"Memo_B"_s)->setPlainText(u"hello"_s);
        Area(u"Memo_A"_s)->setPlainText(u"790FF4FDC9C46511"_s);
        Area(target)->setPlainText(u"before"_s);
        Area(area)->setFocus();
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr && Area(area)->isAncestorOf(focused));

        const Qt::KeyboardModifiers modifiers =
            keypad ? Qt::ControlModifier | Qt::KeypadModifier : Qt::ControlModifier;
        QTest::keyClick(focused, Qt::Key(key), modifiers);

        const QString expected = target == u"Memo_A"_s ? u"790FF4FDC9C46511"_s : u"hello"_s;
        QCOMPARE(Area(target)->toPlainText(), expected);
        // The key went to the action, not into the area as a line break.
        QCOMPARE(Area(area)->toPlainText().count(u'\n'), 0);
        QVERIFY(messages_.isEmpty());
    }

    // Ctrl+Enter in the key field runs nothing, and a plain Enter in an area is a line break.
    void enterElsewhereRunsNoAction() {
        Area(u"Memo_B"_s)->setPlainText(u"hello"_s);
        Area(u"Memo_A"_s)->setPlainText(u"before"_s);
        auto* key = FindControl<QLineEdit>(*window_, u"Edit_Pass"_s);
        key->setFocus();
        QTest::keyClick(key, Qt::Key_Return, Qt::ControlModifier);
        Area(u"Memo_B"_s)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Area(u"Memo_A"_s)->toPlainText(), u"before"_s);
        QCOMPARE(Area(u"Memo_B"_s)->toPlainText().count(u'\n'), 1);
    }

    void tooltipsNameTheShortcut_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("area");
        QTest::newRow("encrypt") << u"Button2"_s << u"明文区"_s;
        QTest::newRow("decrypt") << u"Button1"_s << u"密文区"_s;
    }

    void tooltipsNameTheShortcut() {
        QFETCH(QString, button);
        QFETCH(QString, area);
        const QString tip = Button(button)->toolTip();
        QVERIFY2(tip.contains(u"Ctrl+Enter"_s) && tip.contains(area), qPrintable(tip));
    }

    // From the key field, Tab goes through the cipher page's controls in their old order.
    void tabOrderStaysAsItWas() {
        const QStringList cycle{u"Edit_Pass"_s, u"Memo_B"_s,  u"Button1"_s, u"Memo_A"_s,
                                u"Button2"_s,   u"Button5"_s, u"Button6"_s};
        FindControl<QLineEdit>(*window_, cycle.first())->setFocus();
        for (qsizetype i = 1; i < cycle.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QWidget* expected = window_->findChild<QWidget*>(cycle[i]);
            QVERIFY2(focused == expected || expected->isAncestorOf(focused),
                     qPrintable(u"after "_s + cycle[i - 1] + u" the focus is on "_s +
                                (focused ? focused->objectName() : u"nothing"_s)));
        }
    }

    // The cursor is busy while the source is read and the cipher works, and given back when that
    // ends, also when the source turns out to hold nothing to work on; a message box (the empty
    // key) keeps the ordinary cursor.
    void busyCursorCoversTheCipherWork_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("busy");
        QTest::newRow("encrypt") << u"Button2"_s << u"580"_s << u"hello"_s << true;
        QTest::newRow("decrypt") << u"Button1"_s << u"580"_s << u"790FF4FDC9C46511"_s << true;
        QTest::newRow("empty key: a message instead")
            << u"Button2"_s << QString() << u"hi"_s << false;
        QTest::newRow("blank source: read, then nothing to do")
            << u"Button1"_s << u"580"_s << u" \n"_s << true;
    }

    void busyCursorCoversTheCipherWork() {
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(QString, source);
        QFETCH(bool, busy);
        FindControl<QLineEdit>(*window_, u"Edit_Pass"_s)->setText(key);
        CipherAreasOf(*window_, button).source->setPlainText(source);
        QList<Qt::CursorShape> shown;
        BusyCursor::SetShownHook([&shown] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            shown << (cursor ? cursor->shape() : Qt::ArrowCursor);
        });

        Button(button)->click();

        QCOMPARE(shown, busy ? QList<Qt::CursorShape>{Qt::WaitCursor} : QList<Qt::CursorShape>{});
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Each copy button and what it puts on the clipboard: only the message is marked secret.
    void onlyTheMessageIsCopiedAsASecret_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("secret");
        QTest::newRow("Button7 copies the message") << u"Button7"_s << u"hello"_s << true;
        QTest::newRow("Button6 copies the cipher text")
            << u"Button6"_s << u"790FF4FDC9C46511"_s << false;
        QTest::newRow("Button3 copies the recommendation") << u"Button3"_s << QString() << false;
    }

    void onlyTheMessageIsCopiedAsASecret() {
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(bool, secret);
        Area(u"Memo_B"_s)->setPlainText(u"hello"_s);
        Area(u"Memo_A"_s)->setPlainText(u"790FF4FDC9C46511"_s);
        QGuiApplication::clipboard()->clear();

        Button(button)->click();

        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        if (!text.isEmpty()) QCOMPARE(data->text(), text);
        QVERIFY(!data->text().isEmpty());
        QCOMPARE(data->hasFormat(SecretHint), secret);
        if (secret) QCOMPARE(data->data(SecretHint), QByteArray("secret"));
    }
};

QTEST_MAIN(Unit1HabitsTest)
#include "Unit1HabitsTest.moc"
