// The message box itself, as the program shows it when no recorder is installed: modal, owned by
// the window, captioned with the application title, the text, one OK button and no icon. The test
// reads the open box and presses its OK button, so it never waits for a person.

#include "MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

class MessageBoxTest : public QObject {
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
            seen = {true,          box->windowTitle(), box->text(),
                    box->icon(),   box->buttons().size(),
                    box->button(QMessageBox::Ok) != nullptr,
                    box->isModal(), box->parentWidget(),
                    box->frameGeometry().center()};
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
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
