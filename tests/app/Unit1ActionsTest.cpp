// The main window's actions, run through their handlers and, for the banner and the footer label,
// through real mouse clicks. Message boxes go to a recorder and the About address to a URL
// handler, so nothing waits for a click; the clipboard is the application's own.

#include "CodePage.h"
#include "MessageBox.h"
#include "Settings.h"
#include "Unit1.h"
#include "Unit_DESCrypt.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QtTest>

#include <openssl/des.h>

#include <cstring>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Expected addresses are built from the same setting the program ships with, so changing the host
// does not break these tests.
const QString Host = QString::fromUtf8(Settings::PublisherHost);

// The hex cipher text of `bytes` under `password`, computed with OpenSSL's DES as an independent
// oracle: the password's bytes summed into key byte k mod 8 (k counted from 1), the text cut into
// 8-byte blocks with zero bytes filling the last, each block enciphered on its own (ECB).
QString OracleCipherHex(const QByteArray& bytes, const QByteArray& password) {
    DES_cblock key{};
    for (qsizetype k = 1; k <= password.size(); ++k) {
        // Byte k goes to index k mod 8, so the bytes of "580" land in key[1], key[2] and key[3],
        // an eighth byte would land in key[0], and a ninth is added to key[1] again. The cast
        // keeps each sum modulo 256.
        key[k % 8] =
            static_cast<unsigned char>(key[k % 8] + static_cast<unsigned char>(password[k - 1]));
    }
    DES_key_schedule schedule;
    // Summed bytes seldom have the odd parity DES keys are meant to carry, and the checking
    // variant would refuse them.
    DES_set_key_unchecked(&key, &schedule);

    QByteArray padded = bytes;
    // "hello, partner" is 14 bytes, so (8 - 6) % 8 = 2 zero bytes follow. The outer modulo keeps a
    // text that already fills its blocks from gaining another one.
    padded.append((8 - padded.size() % 8) % 8, '\0');
    // An empty text still gives one block, made of zero bytes only.
    if (padded.isEmpty()) padded.fill('\0', 8);
    QByteArray cipher(padded.size(), '\0');
    for (qsizetype offset = 0; offset < padded.size(); offset += 8) {
        DES_cblock input;
        DES_cblock output;
        std::memcpy(input, padded.constData() + offset, 8);
        DES_ecb_encrypt(&input, &output, &schedule, DES_ENCRYPT);
        std::memcpy(cipher.data() + offset, output, 8);
    }
    return QString::fromLatin1(cipher.toHex().toUpper());
}

// A text as its UTF-8 bytes in hex, for failure messages.
QString Utf8Hex(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toHex(' '));
}

// Records, in order, every message shown and every address handed to the desktop.
class DesktopRecorder : public QObject {
    Q_OBJECT

public:
    // Messages and addresses share one list, told apart by the prefixes "message " and "url ", so
    // a test can check the order between the two kinds.
    QStringList events;

public slots:
    // QDesktopServices finds this slot by its name, given as a string in initTestCase, so a rename
    // must be made in both places. The fully encoded form keeps the percent escapes that the About
    // rows compare.
    void openUrl(const QUrl& address) {
        events << u"url "_s + address.toString(QUrl::FullyEncoded);
    }
};

}  // namespace

// Builds a fresh TForm1 for each test, sets its fields, runs a handler directly or by a click, and
// compares fields, clipboard, status text and recorded events. The recorder and the URL handler
// are installed once for all tests and write to desktop.events, which init empties. Cipher texts
// come from OracleCipherHex, so encryption is checked against OpenSSL and not against itself.
// Tests with a _data method run once for each row, and the rows name widgets by their object
// names, which Area and Button look up.
class Unit1ActionsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> window;
    DesktopRecorder desktop;

    QStringList Messages() const {
        QStringList messages;
        for (const QString& event : desktop.events) {
            // The prefix "message " is 8 characters long, so mid(8) leaves the bare text;
            // addresses are skipped.
            if (event.startsWith(u"message "_s)) messages << event.mid(8);
        }
        return messages;
    }

    // A name that no such widget carries gives a null pointer, so renaming a widget in the window
    // breaks the data rows that mention it.
    QPlainTextEdit* Area(const QString& name) { return window->findChild<QPlainTextEdit*>(name); }
    QPushButton* Button(const QString& name) { return window->findChild<QPushButton*>(name); }

private slots:
    void initTestCase() {
        QApplication::setApplicationName(u"Quillmere"_s);
        // The recorder captures this object, which is why cleanupTestCase takes it out again
        // before the object goes.
        MessageBox::SetRecorder(
            [this](const QString& text) { desktop.events << u"message "_s + text; });
        QDesktopServices::setUrlHandler(u"http"_s, &desktop, "openUrl");
    }
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(u"http"_s);
        MessageBox::SetRecorder({});
    }
    void init() {
        window = std::make_unique<TForm1>();
        // Cleared after the window is built, so that nothing recorded during construction counts.
        // The clipboard belongs to the whole application and would otherwise carry text from one
        // test into the next.
        desktop.events.clear();
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { window.reset(); }

    void encryptAndDecrypt_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("targetBefore");
        QTest::addColumn<QString>("targetAfter");
        QTest::addColumn<QStringList>("messages");

        // In the rows, "old" marks a target that must stay as it was, and an empty message list
        // means the action has to be silent.
        const QString emptyKey = u"密匙密码不能为空."_s;
        const QString helloUnder580 = OracleCipherHex("hello, partner", "580");
        const QString helloUnderEmptyKey = OracleCipherHex("hello, partner", "");

        // clang-format off
        QTest::newRow("encrypt with an empty key shows the message and changes nothing")
            << u"Button2"_s << QString() << u"hello, partner"_s << u"old"_s << u"old"_s << QStringList{emptyKey};
        // With both fields empty the key's message still appears, so the key must be tested before
        // the source.
        QTest::newRow("encrypt with an empty key and an empty source still shows the message")
            << u"Button2"_s << QString() << QString() << u"old"_s << u"old"_s << QStringList{emptyKey};
        QTest::newRow("decrypt with an empty key shows the message and changes nothing")
            << u"Button1"_s << QString() << helloUnder580 << u"old"_s << u"old"_s << QStringList{emptyKey};
        // The key field is not empty, so no message comes, but the blanks are trimmed off before
        // use. The check for an empty key therefore has to look at the untrimmed text.
        QTest::newRow("encrypt with a key of blanks uses the empty key, silently")
            << u"Button2"_s << u"   "_s << u"hello, partner"_s << u"old"_s << helloUnderEmptyKey << QStringList{};
        QTest::newRow("encrypt: blanks around the key do not count")
            << u"Button2"_s << u" \t580  "_s << u"hello, partner"_s << QString() << helloUnder580 << QStringList{};
        QTest::newRow("encrypt replaces the cipher area, never appends")
            << u"Button2"_s << u"580"_s << u"hello, partner"_s << u"0123456789ABCDEF"_s << helloUnder580 << QStringList{};
        // The key is trimmed but the message is not: both blanks around "hi" are part of the
        // enciphered bytes.
        QTest::newRow("encrypt passes the source untrimmed")
            << u"Button2"_s << u"580"_s << u" hi "_s << QString() << OracleCipherHex(" hi ", "580") << QStringList{};
        // A source of white space only counts as nothing to do, and unlike an empty key it brings
        // up no message.
        QTest::newRow("encrypt of blanks and line breaks only does nothing")
            << u"Button2"_s << u"580"_s << u" \n\t \n"_s << u"old"_s << u"old"_s << QStringList{};
        QTest::newRow("decrypt of blanks and line breaks only does nothing")
            << u"Button1"_s << u"580"_s << u"  \n \n"_s << u"old"_s << u"old"_s << QStringList{};
        QTest::newRow("decrypt: blanks around the key do not count")
            << u"Button1"_s << u"580 \t"_s << helloUnder580 << u"old"_s << u"hello, partner"_s << QStringList{};
        QTest::newRow("decrypt reads lower-case hex")
            << u"Button1"_s << u"580"_s << helloUnder580.toLower() << QString() << u"hello, partner"_s << QStringList{};
        QTest::newRow("decrypt of hex pasted with a trailing line break")
            << u"Button1"_s << u"580"_s << helloUnder580 + u"\n"_s << QString() << u"hello, partner"_s << QStringList{};
        // The break falls after 8 digits, in the middle of a 16-digit block, so blanks must be
        // dropped before the text is cut into blocks.
        QTest::newRow("decrypt of hex with blanks inside")
            << u"Button1"_s << u"580"_s << helloUnder580.left(8) + u" \t "_s + helloUnder580.mid(8) << QString() << u"hello, partner"_s << QStringList{};
        QTest::newRow("decrypt of hex wrapped over lines")
            << u"Button1"_s << u"580"_s << helloUnder580.left(16) + u"\n"_s + helloUnder580.mid(16) + u"\n"_s << QString() << u"hello, partner"_s << QStringList{};
        QTest::newRow("decrypt of hex with a vertical tab and a form feed")
            << u"Button1"_s << u"580"_s << helloUnder580.left(8) + u"\v"_s + helloUnder580.mid(8) + u"\f"_s << QString() << u"hello, partner"_s << QStringList{};
        // One digit is replaced and none added, so the length stays right and the letter alone is
        // the reason for refusal.
        QTest::newRow("decrypt of hex with a letter beyond F leaves the plain area as it was")
            << u"Button1"_s << u"580"_s << helloUnder580.left(5) + u"G"_s + helloUnder580.mid(6) << u"typed message"_s << u"typed message"_s << QStringList{};
        // The full-width blank is not among the white space that is skipped in hex, so it spoils
        // the text just as a wrong letter does.
        QTest::newRow("decrypt of hex with a full-width blank leaves the plain area as it was")
            << u"Button1"_s << u"580"_s << helloUnder580 + u"\u3000"_s << u"typed message"_s << u"typed message"_s << QStringList{};
        QTest::newRow("decrypt of text that is no hex at all leaves the plain area as it was")
            << u"Button1"_s << u"580"_s << u"你好"_s << u"typed message"_s << u"typed message"_s << QStringList{};
        // Here the expected text comes from the program's own functions, not from the oracle. The
        // row checks that the result is shown whatever it is, not that it was deciphered
        // correctly.
        QTest::newRow("decrypt under a wrong key still shows what it deciphers to")
            << u"Button1"_s << u"other"_s << helloUnder580 << u"old"_s
            << QString::fromStdString(CodePage::Decode(Unit_DESCrypt::DecryptHexToText(helloUnder580.toStdString(), "other")))
            << QStringList{};
        // clang-format on
    }

    void encryptAndDecrypt() {
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(QString, source);
        QFETCH(QString, targetBefore);
        QFETCH(QString, targetAfter);
        QFETCH(QStringList, messages);

        // Button2 enciphers from Memo_B into Memo_A and Button1 deciphers the other way, so the
        // button alone settles which area is source and which is target.
        const bool encrypt = button == u"Button2"_s;
        QPlainTextEdit* sourceArea = encrypt ? window->Memo_B : window->Memo_A;
        QPlainTextEdit* targetArea = encrypt ? window->Memo_A : window->Memo_B;
        window->Edit_Pass->setText(key);
        sourceArea->setPlainText(source);
        targetArea->setPlainText(targetBefore);

        Button(button)->click();

        QCOMPARE(targetArea->toPlainText(), targetAfter);
        QCOMPARE(sourceArea->toPlainText(), source);
        QCOMPARE(Messages(), messages);
        // Trimming applies to the key as used; the field keeps what was typed, blanks included.
        QCOMPARE(window->Edit_Pass->text(), key);
    }

    // Partners' copies read GBK bytes with CR LF line breaks: the shipped plain text under the
    // shipped key must give exactly the cipher text that DES-ECB gives for those bytes.
    void initialTextUnderTheDefaultKeyMatchesDesOverGbk() {
        // "请输入预加密的信息." in code page 936, then the area's line break as CR LF.
        const QByteArray gbk = QByteArray::fromHex("c7ebcae4c8ebd4a4bcd3c3dcb5c4d0c5cfa22e0d0a");
        // The oracle below is given "580" literally, so this check makes a changed default key
        // fail here, with a clear cause.
        QCOMPARE(QByteArray(Settings::DefaultKey), QByteArray("580"));
        const QString expected = OracleCipherHex(gbk, "580");
        // The 21 bytes are filled up to 24, which is three blocks and 48 hex digits.
        QCOMPARE(expected.size(), 48);

        // Nothing is set beforehand, since the text and key a new window starts with are what is
        // being tested.
        window->Button2Click();

        QCOMPARE(window->Memo_A->toPlainText(), expected);
    }

    void chineseMultiLineMessageComesBack_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("three lines, last one ended")
            << u"密码 key"_s << u"第一行：你好！\n第二行 second line\n\n第四行，结束。\n"_s;
        QTest::newRow("no final line break, surrounding blanks")
            << u"580"_s << u"  前后有空格的消息  "_s;
        // Four characters of two bytes each make 8 bytes, so no filling is added and none has to
        // be removed.
        QTest::newRow("exactly one block of GBK bytes") << u"x"_s << u"八字节正"_s;
        QTest::newRow("characters beyond code page 936") << u"580"_s << u"Ǹ € 𝄞 😀"_s;
    }

    void chineseMultiLineMessageComesBack() {
        QFETCH(QString, key);
        QFETCH(QString, message);
        window->Edit_Pass->setText(key);
        window->Memo_B->setPlainText(message);

        window->Button2Click();
        const QString hex = window->Memo_A->toPlainText();
        // Sixteen digits are one 8-byte block; the pattern asks for at least one block and nothing
        // but whole ones, in upper case.
        QVERIFY2(QRegularExpression(u"^([0-9A-F]{16})+$"_s).match(hex).hasMatch(), qPrintable(hex));
        // Empties the plain area first. Otherwise the message would still be standing there, and
        // the test would pass even if decrypting did nothing.
        window->Button9Click();
        window->Button1Click();

        QCOMPARE(window->Memo_B->toPlainText(), message);
        QVERIFY(Messages().isEmpty());
    }

    // Random messages of ASCII, CJK ideographs, full-width punctuation, characters beyond the
    // Basic Multilingual Plane and line breaks come back whole under random keys.
    void randomMessagesComeBack() {
        const quint32 seed = QRandomGenerator::system()->generate();
        // The seed changes on every run, so it is logged; putting it in place of the generated one
        // repeats a failing run.
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        // Both ends are included: bounded leaves out its upper limit, hence the + 1.
        const auto pick = [&random](char32_t first, char32_t last) {
            return static_cast<char32_t>(first +
                                         random.bounded(static_cast<quint32>(last - first + 1)));
        };
        for (int round = 0; round < 40; ++round) {
            QString message;
            QString key;
            // Gives 1 to 199 characters. Those beyond the Basic Multilingual Plane take two UTF-16
            // units, so the string can be longer than that.
            const int length = static_cast<int>(random.bounded(1, 200));
            for (int i = 0; i < length; ++i) {
                char32_t character = 0;
                switch (random.bounded(5)) {
                    case 0: character = pick(U' ', U'~'); break;
                    case 1: character = pick(U'\u4E00', U'\u9FA5'); break;
                    case 2: character = pick(U'\uFF01', U'\uFF5E'); break;
                    case 3: character = pick(U'\U0001F600', U'\U0001F64F'); break;
                    default: character = U'\n'; break;
                }
                message += QString::fromUcs4(&character, 1);
            }
            const int keyLength = static_cast<int>(random.bounded(1, 12));
            for (int i = 0; i < keyLength; ++i) {
                // Starting at '!' keeps blanks out of the key, so trimming never alters it.
                const char32_t character =
                    random.bounded(2) ? pick(U'!', U'~') : pick(U'\u4E00', U'\u9FA5');
                key += QString::fromUcs4(&character, 1);
            }
            // Encrypting does nothing for white space only, so the cipher area would still hold
            // the previous round's text and the comparison would mean nothing.
            if (message.trimmed().isEmpty()) continue;
            window->Edit_Pass->setText(key);
            window->Memo_B->setPlainText(message);
            window->Button2Click();
            window->Button9Click();
            window->Button1Click();
            const QString back = window->Memo_B->toPlainText();
            // Both texts are reported as hex, since blanks, line breaks and look-alike characters
            // could not be told apart in print.
            QVERIFY2(back == message, qPrintable(u"seed %1, round %2: %3 came back as %4"_s
                                                     .arg(seed)
                                                     .arg(round)
                                                     .arg(Utf8Hex(message), Utf8Hex(back))));
        }
        QVERIFY(Messages().isEmpty());
    }

    void copy_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::addColumn<QString>("status");
        // clang-format off
        QTest::newRow("cipher area")            << u"Button6"_s << u"Memo_A"_s << u"0123456789ABCDEF"_s << u"0123456789ABCDEF"_s << u"加密信息复制成功."_s;
        QTest::newRow("plain area, two lines")  << u"Button7"_s << u"Memo_B"_s << u"第一行\n第二行\n"_s  << u"第一行\n第二行\n"_s  << u"明文信息复制成功."_s;
        // An empty area copies nothing and claims nothing: the status bar is cleared.
        QTest::newRow("empty cipher area keeps the clipboard") << u"Button6"_s << u"Memo_A"_s << QString() << u"earlier"_s << QString();
        QTest::newRow("empty plain area keeps the clipboard")  << u"Button7"_s << u"Memo_B"_s << QString() << u"earlier"_s << QString();
        // clang-format on
    }

    void copy() {
        QFETCH(QString, button);
        QFETCH(QString, area);
        QFETCH(QString, text);
        QFETCH(QString, clipboardAfter);
        QFETCH(QString, status);
        // The known clipboard text and status make "left alone" and "cleared" distinguishable: an
        // empty area must keep the first and clear the second.
        QGuiApplication::clipboard()->setText(u"earlier"_s);
        window->StatusPanel->setText(u"an earlier status"_s);
        Area(area)->setPlainText(text);

        Button(button)->click();

        QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
        QCOMPARE(window->StatusPanel->text(), status);
        // The copied text is also left selected in the area. Going through the selection's
        // fragment gives line feeds, where selectedText would give paragraph separators.
        QCOMPARE(Area(area)->textCursor().selection().toPlainText(), text);
        QVERIFY(Messages().isEmpty());
    }

    void statusTextStaysUntilTheNextCopy() {
        window->Memo_A->setPlainText(u"0123456789ABCDEF"_s);
        window->Button6Click();
        // Encrypting, clearing and pasting run between the two copies, and none of them may touch
        // the status.
        window->Button2Click();
        window->Button8Click();
        window->Button5Click();
        QCOMPARE(window->StatusPanel->text(), u"加密信息复制成功."_s);
        // Memo_B still holds the text the window started with, so this copy has something to take
        // and reports it.
        window->Button7Click();
        QCOMPARE(window->StatusPanel->text(), u"明文信息复制成功."_s);
    }

    void paste_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("clipboard");  // "(picture)" for an image, "(nothing)" for none
        QTest::addColumn<QString>("areaAfter");
        // clang-format off
        QTest::newRow("cipher area takes the text")          << u"Button5"_s  << u"Memo_A"_s << u"0123456789ABCDEF\n"_s << u"0123456789ABCDEF\n"_s;
        QTest::newRow("plain area takes the text")           << u"Button10"_s << u"Memo_B"_s << u"你好\n世界"_s          << u"你好\n世界"_s;
        // The clipboard keeps CR LF, but the area gives back single line feeds, so two lines stay
        // two lines.
        QTest::newRow("CR LF from a Windows partner")        << u"Button10"_s << u"Memo_B"_s << u"一\r\n二\r\n"_s       << u"一\n二\n"_s;
        QTest::newRow("a picture leaves the area empty")     << u"Button5"_s  << u"Memo_A"_s << u"(picture)"_s          << QString();
        QTest::newRow("an empty clipboard leaves it empty")  << u"Button10"_s << u"Memo_B"_s << u"(nothing)"_s          << QString();
        // clang-format on
    }

    // Paste replaces the whole area, whatever part of it was selected.
    void paste() {
        QFETCH(QString, button);
        QFETCH(QString, area);
        QFETCH(QString, clipboard);
        QFETCH(QString, areaAfter);
        // "(nothing)" needs no action, because init has already emptied the clipboard.
        if (clipboard == u"(picture)"_s) {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QGuiApplication::clipboard()->setImage(picture);
        } else if (clipboard != u"(nothing)"_s) {
            QGuiApplication::clipboard()->setText(clipboard);
        }
        Area(area)->setPlainText(u"old text, partly selected"_s);
        QTextCursor cursor = Area(area)->textCursor();
        // Positions 4 to 8 select the word "text". A paste that replaced only the selection would
        // leave "old " and ", partly selected" around it.
        cursor.setPosition(4);
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        Area(area)->setTextCursor(cursor);

        Button(button)->click();

        QCOMPARE(Area(area)->toPlainText(), areaAfter);
    }

    void clear_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("cleared");
        QTest::addColumn<QString>("kept");
        QTest::newRow("cipher area") << u"Button8"_s << u"Memo_A"_s << u"Memo_B"_s;
        QTest::newRow("plain area") << u"Button9"_s << u"Memo_B"_s << u"Memo_A"_s;
    }

    void clear() {
        QFETCH(QString, button);
        QFETCH(QString, cleared);
        QFETCH(QString, kept);
        Area(cleared)->setPlainText(u"to go"_s);
        Area(kept)->setPlainText(u"to stay"_s);
        QGuiApplication::clipboard()->setText(u"clipboard"_s);

        Button(button)->click();

        // Only the named area may be emptied; the other area, the clipboard and the status bar are
        // checked for side effects.
        QVERIFY(Area(cleared)->toPlainText().isEmpty());
        QCOMPARE(Area(kept)->toPlainText(), u"to stay"_s);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"clipboard"_s);
        QVERIFY(window->StatusPanel->text().isEmpty());
    }

    // The clipboard holds the hidden area's text before the message is shown.
    void recommendCopiesTheHiddenTextThenConfirms() {
        // In a window that was never shown every child counts as invisible, so without this the
        // check on Memo_TuiJian below would prove nothing.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QString clipboardWhenShown;
        // Stands in for the usual recorder and reads the clipboard at the moment the message
        // appears, which a look after the click could not tell.
        MessageBox::SetRecorder([&](const QString& text) {
            clipboardWhenShown = QGuiApplication::clipboard()->text();
            desktop.events << u"message "_s + text;
        });

        window->Button3->click();
        // The temporary recorder refers to a local variable, so the usual one goes back before the
        // first check that could leave the method early.
        MessageBox::SetRecorder(
            [this](const QString& text) { desktop.events << u"message "_s + text; });

        const QString recommend =
            u"请下载\"Quillmere\"与我交谈，防止隐私泄密的好工具.\n\n下载页面:http://"_s + Host +
            u"/XiaZai/Html_106.asp\n"_s;
        QCOMPARE(QGuiApplication::clipboard()->text(), recommend);
        QCOMPARE(clipboardWhenShown, recommend);
        QCOMPARE(Messages(), QStringList{u"Quillmere下载地址复制成功!"_s});
        QVERIFY(!window->Memo_TuiJian->isVisible());
        QVERIFY(window->StatusPanel->text().isEmpty());
    }

    void about_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("address");
        QTest::newRow("shipped version") << u"1.0.20110110"_s
                                         << u"http://"_s + Host + u"/?qq=1.0.20110110"_s;
        // Characters with a meaning of their own in an address must arrive as escapes: the blank
        // becomes %20, "+" %2B, "/" %2F, "?" %3F, "#" %23 and "@" %40, while dots and letters
        // stay. The whole version thus remains the value of qq.
        QTest::newRow("edited version cannot leave the query")
            << u"2.0 beta+1/../x?y#z@evil.example"_s
            << u"http://"_s + Host + u"/?qq=2.0%20beta%2B1%2F..%2Fx%3Fy%23z%40evil.example"_s;
        QTest::newRow("empty version") << QString() << u"http://"_s + Host + u"/?qq="_s;
        // Each of the two characters is three bytes in UTF-8, so six escapes are expected.
        QTest::newRow("Chinese version, as UTF-8")
            << u"版本"_s << u"http://"_s + Host + u"/?qq=%E7%89%88%E6%9C%AC"_s;
    }

    // The publisher's name first; the address only after the box has been closed.
    void about() {
        QFETCH(QString, version);
        QFETCH(QString, address);
        window->Edit_Ver->setText(version);

        window->Button_About->click();

        // Comparing the whole list checks the order and also that exactly one message and one
        // address were recorded.
        QCOMPARE(desktop.events,
                 (QStringList{u"message Tarnwick "_s + Host, u"url "_s + address}));
        // Parsing the address again shows that the version changed neither host nor path.
        QCOMPARE(QUrl(address).host(), Host);
        QCOMPARE(QUrl(address).path(), u"/"_s);
        // The title keeps the shipped version in every row, whatever was typed into Edit_Ver.
        QCOMPARE(window->windowTitle(), u"Quillmere 1.0.20110110"_s);
    }

    void clicksOnLabelsAndBanner_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("doesAbout");
        QTest::newRow("banner") << u"Image1"_s << 0 << true;
        QTest::newRow("footer label") << u"Label9"_s << 0 << true;
        // The footer label is clicked on both pages, so it has to be visible whichever tab is
        // open.
        QTest::newRow("footer label on the About page") << u"Label9"_s << 1 << true;
        QTest::newRow("key caption") << u"Label3"_s << 0 << false;
        QTest::newRow("web address label") << u"Label5"_s << 1 << false;
    }

    void clicksOnLabelsAndBanner() {
        QFETCH(QString, control);
        QFETCH(int, page);
        QFETCH(bool, doesAbout);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The page is chosen before the label is looked at, since a label on a page that is not
        // current is not visible.
        window->PageControl1->setCurrentIndex(page);
        auto* clicked = window->findChild<QLabel*>(control);
        QVERIFY(clicked && clicked->isVisible());

        QTest::mouseClick(clicked, Qt::LeftButton);

        // The version field is untouched here, so the address carries the shipped version.
        const QStringList about{u"message Tarnwick "_s + Host,
                                u"url http://"_s + Host + u"/?qq=1.0.20110110"_s};
        // For a label without an action the list must be empty: neither a message nor an address.
        QCOMPARE(desktop.events, doesAbout ? about : QStringList{});
    }

    void rightClickOnTheBannerDoesNothing() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::mouseClick(window->Image1, Qt::RightButton);
        QVERIFY(desktop.events.isEmpty());
    }

    void stayOnTopOnAndOffKeepsTextsAndWindow() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->Edit_Pass->setText(u"secret"_s);
        window->Memo_A->setPlainText(u"0123456789ABCDEF"_s);
        window->Memo_B->setPlainText(u"明文\n"_s);
        // Setting window flags on a shown QWidget hides it and may move it, so the position is
        // noted now, and each change is followed by a wait and by checks that the window is back
        // in the same place.
        const QPoint position = window->pos();

        window->CheckBox1->click();
        QVERIFY(window->CheckBox1->isChecked());
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->isVisible());
        QCOMPARE(window->pos(), position);

        window->CheckBox1->click();
        QVERIFY(!window->CheckBox1->isChecked());
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->isVisible());
        QCOMPARE(window->pos(), position);

        QCOMPARE(window->Edit_Pass->text(), u"secret"_s);
        QCOMPARE(window->Memo_A->toPlainText(), u"0123456789ABCDEF"_s);
        QCOMPARE(window->Memo_B->toPlainText(), u"明文\n"_s);
        // Switching one flag must keep the others: the minimize button stays and no maximize
        // button appears.
        QVERIFY(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(desktop.events.isEmpty());
    }

    void exitClosesTheWindowWithoutAsking() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Gives the window something that could be lost, so a question before closing would have
        // its occasion; it would show up in the events.
        window->Memo_B->setPlainText(u"unsaved text"_s);

        window->Button4->click();

        QVERIFY(!window->isVisible());
        QVERIFY(desktop.events.isEmpty());
    }
};

QTEST_MAIN(Unit1ActionsTest)
#include "Unit1ActionsTest.moc"
