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

    void showsAModalBoxWithOneOkButtonAndNoIcon() {
        QWidget owner;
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
        } seen;
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = {true,          box->windowTitle(), box->text(),
                    box->icon(),   box->buttons().size(),
                    box->button(QMessageBox::Ok) != nullptr,
                    box->isModal(), box->parentWidget()};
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
