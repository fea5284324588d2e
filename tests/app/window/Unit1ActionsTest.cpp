// The main window's actions, run by clicking its controls, found by name. Messages, copies and
// the About address go to the seams' recorders, in one list of events in the order they happen,
// so nothing waits for a click and nothing reaches the desktop; pastes read the offscreen
// platform's own clipboard.

#include "Clipboard.h"
#include "CodePage.h"
#include "MessageBox.h"
#include "Settings.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit_DESCrypt.h"
#include "UrlOpener.h"
#include "WindowTest.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QtTest>

#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Both constants come from the program's own settings, so a change of host or version there moves
// the expected addresses, messages and title along with it.
const QString Host = QString::fromUtf8(Settings::PublisherHost);
const QString Version = QString::fromUtf8(Settings::Version);

// The hex cipher text of `bytes` under `password` by the independent oracle, libcrypto's DES.
QString OracleCipherHex(const QByteArray& bytes, const QByteArray& password) {
    // Only the DES step is independent here. The password goes through the program's own
    // FoldPassword first, so a mistake in the folding would show on both sides and escape these
    // comparisons.
    return QString::fromStdString(TestSupport::OpenSslEncryptToHex(
        bytes.toStdString(), Unit_DESCrypt::FoldPassword(password.toStdString())));
}

// A text as its UTF-8 bytes in hex, for failure messages.
QString Utf8Hex(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toHex(' '));
}

}  // namespace

// Each test fills the controls, clicks, then compares the areas, the status label and events_.
// That list is shared by the three recorders, so one comparison of it checks what happened, in
// which order, and that nothing else was reported. The data functions feed the test of the same
// name, one run per row.
class Unit1ActionsTest : public WindowTest {
    Q_OBJECT

public:
    // The fixture leaves the window hidden, which is enough for clicks made through click(). Tests
    // that depend on visibility or on real mouse events show the window themselves and wait until
    // it is exposed.
    Unit1ActionsTest() : WindowTest(Showing::Hidden) {}

private:
    // "message ", "copy " or "url " and the text the seam was handed.
    QStringList events_;

    // Picks the message boxes out of the mixed list, for tests that care about messages alone. The
    // order among the messages is kept.
    QStringList Messages() const {
        QStringList messages;
        for (const QString& event : events_) {
            // The prefix "message " with its blank is 8 characters long, so mid(8) leaves just the
            // text: "message abc" gives "abc". A change to the prefix in initTestCase must be
            // matched here.
            if (event.startsWith(u"message "_s)) messages << event.mid(8);
        }
        return messages;
    }

    QLineEdit* Edit(const QString& name) const { return Find<QLineEdit>(name); }
    // Reads the label rather than a stored value, so a test sees what the status bar shows at that
    // moment.
    QString Status() const { return Find<QLabel>(u"StatusPanel"_s)->text(); }

    // The lambda keeps its own copy of kind but only a pointer to this object, so a recorder must
    // not be called after the object is gone.
    SeamRecorder Recorder(const QString& kind) {
        return [this, kind](const QString& text) { events_ << kind + u' ' + text; };
    }

private slots:
    // The message boxes go to the events too, so that their order with the other seams shows.
    void initTestCase() {
        // The base class's setup runs first, so nothing it does can replace the recorders set
        // below.
        WindowTest::initTestCase();
        MessageBox::SetRecorder(Recorder(u"message"_s));
        Clipboard::SetRecorder(Recorder(u"copy"_s));
        UrlOpener::SetRecorder(Recorder(u"url"_s));
    }
    void cleanupTestCase() {
        WindowTest::cleanupTestCase();
        // An empty recorder takes out the lambda that points to this object, which would otherwise
        // stay behind in the seam after the tests.
        Clipboard::SetRecorder({});
        UrlOpener::SetRecorder({});
    }
    void init() {
        WindowTest::init();
        // Qt Test calls init before every test function and every data row. The list is emptied
        // after the base's own init, so whatever was recorded during that is not counted against
        // the test.
        events_.clear();
        // The clipboard belongs to the whole process and would carry one row's text into the next.
        // The "(nothing)" row of paste_data and the paste in statusTextStaysUntilTheNextCopy both
        // count on finding it empty.
        QGuiApplication::clipboard()->clear();
    }

    // The source is the plain area for Button2 and the cipher area for Button1. Where targetBefore
    // and targetAfter are both "old" or "typed message", the row asserts that the click left the
    // target alone.
    void encryptAndDecrypt_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("targetBefore");
        QTest::addColumn<QString>("targetAfter");
        QTest::addColumn<QStringList>("messages");

        const QString emptyKey = u"密匙密码不能为空."_s;
        // "hello, partner" is 14 bytes, which fill two DES blocks of 8, so this is 32 hex digits.
        // The rows below that cut it with left and mid rely on that length.
        const QString helloUnder580 = OracleCipherHex("hello, partner", "580");
        const QString helloUnderEmptyKey = OracleCipherHex("hello, partner", "");

        // clang-format off
        QTest::newRow("encrypt with an empty key shows the message and changes nothing")
            << u"Button2"_s << QString() << u"hello, partner"_s << u"old"_s << u"old"_s << QStringList{emptyKey};
        // With both fields empty the message still appears, so the key has to be checked before
        // the source. The other order would return silently here.
        QTest::newRow("encrypt with an empty key and an empty source still shows the message")
            << u"Button2"_s << QString() << QString() << u"old"_s << u"old"_s << QStringList{emptyKey};
        QTest::newRow("decrypt with an empty key shows the message and changes nothing")
            << u"Button1"_s << QString() << helloUnder580 << u"old"_s << u"old"_s << QStringList{emptyKey};
        // The check for an empty key looks at the text as typed, and the blanks are dropped only
        // afterwards. Three blanks therefore pass the check and encrypt under the empty key,
        // without a message.
        QTest::newRow("encrypt with a key of blanks uses the empty key, silently")
            << u"Button2"_s << u"   "_s << u"hello, partner"_s << u"old"_s << helloUnderEmptyKey << QStringList{};
        QTest::newRow("encrypt: blanks around the key do not count")
            << u"Button2"_s << u" \t580  "_s << u"hello, partner"_s << QString() << helloUnder580 << QStringList{};
        QTest::newRow("encrypt replaces the cipher area, never appends")
            << u"Button2"_s << u"580"_s << u"hello, partner"_s << u"0123456789ABCDEF"_s << helloUnder580 << QStringList{};
        // Blanks are dropped from the key but belong to the message, so " hi " is enciphered as 4
        // bytes and not as 2.
        QTest::newRow("encrypt passes the source untrimmed")
            << u"Button2"_s << u"580"_s << u" hi "_s << QString() << OracleCipherHex(" hi ", "580") << QStringList{};
        // A source with nothing but white space counts as empty, so the old target survives rather
        // than being replaced by enciphered blanks.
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
        // The cut after 8 digits falls in the middle of the first block, so white space has to be
        // removed before the digits are grouped.
        QTest::newRow("decrypt of hex with blanks inside")
            << u"Button1"_s << u"580"_s << helloUnder580.left(8) + u" \t "_s + helloUnder580.mid(8) << QString() << u"hello, partner"_s << QStringList{};
        // Here the break falls after 16 digits, exactly between the two blocks, as when the text
        // is wrapped one block to a line.
        QTest::newRow("decrypt of hex wrapped over lines")
            << u"Button1"_s << u"580"_s << helloUnder580.left(16) + u"\n"_s + helloUnder580.mid(16) + u"\n"_s << QString() << u"hello, partner"_s << QStringList{};
        QTest::newRow("decrypt of hex with a vertical tab and a form feed")
            << u"Button1"_s << u"580"_s << helloUnder580.left(8) + u"\v"_s + helloUnder580.mid(8) + u"\f"_s << QString() << u"hello, partner"_s << QStringList{};
        // The G takes the place of the sixth digit, left(5) + "G" + mid(6), so the length stays at
        // 32 and the letter alone makes the text invalid.
        QTest::newRow("decrypt of hex with a letter beyond F leaves the plain area as it was")
            << u"Button1"_s << u"580"_s << helloUnder580.left(5) + u"G"_s + helloUnder580.mid(6) << u"typed message"_s << u"typed message"_s << QStringList{};
        // U+3000 is a space to Unicode, and so to QChar::isSpace, yet it must make the hex invalid
        // here. Stripping by Unicode's idea of a space would break this row.
        QTest::newRow("decrypt of hex with a full-width blank leaves the plain area as it was")
            << u"Button1"_s << u"580"_s << helloUnder580 + u"\u3000"_s << u"typed message"_s << u"typed message"_s << QStringList{};
        QTest::newRow("decrypt of text that is no hex at all leaves the plain area as it was")
            << u"Button1"_s << u"580"_s << u"你好"_s << u"typed message"_s << u"typed message"_s << QStringList{};
        // A wrong key is not detected: the result is whatever the bytes decipher to. The expected
        // text takes libcrypto's output through the program's own CodePage::Decode, because the
        // bytes are unlikely to be readable text.
        QTest::newRow("decrypt under a wrong key still shows what it deciphers to")
            << u"Button1"_s << u"other"_s << helloUnder580 << u"old"_s
            << QString::fromStdString(CodePage::Decode(TestSupport::OpenSslDecryptHexToText(helloUnder580.toStdString(), "other")))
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

        // The pair depends on the button, so a single body serves both directions.
        const auto [sourceArea, targetArea] = CipherAreasOf(*window_, button);
        Edit(u"Edit_Pass"_s)->setText(key);
        sourceArea->setPlainText(source);
        targetArea->setPlainText(targetBefore);

        Button(button)->click();

        QCOMPARE(targetArea->toPlainText(), targetAfter);
        // Neither the source nor the key field may be rewritten by the click. For the key this
        // means that blanks ignored in the calculation still stand in the field, as the last check
        // confirms.
        QCOMPARE(sourceArea->toPlainText(), source);
        QCOMPARE(Messages(), messages);
        QCOMPARE(Edit(u"Edit_Pass"_s)->text(), key);
    }

    // Partners' copies read GBK bytes with CR LF line breaks: the shipped plain text under the
    // shipped key must give exactly the cipher text that DES-ECB gives for those bytes.
    void initialTextUnderTheDefaultKeyMatchesDesOverGbk() {
        // "请输入预加密的信息." in code page 936, then the area's line break as CR LF.
        const QByteArray gbk = QByteArray::fromHex("c7ebcae4c8ebd4a4bcd3c3dcb5c4d0c5cfa22e0d0a");
        // The shipped key is pinned first, so that a changed default shows up here and not as a
        // puzzling difference in cipher text.
        QCOMPARE(QByteArray(Settings::DefaultKey), QByteArray("580"));
        const QString expected = OracleCipherHex(gbk, "580");
        // Nine ideographs of 2 bytes, a full stop and CR LF make 21 bytes. Padded to 24 they are
        // three blocks, and 24 bytes are 48 hex digits.
        QCOMPARE(expected.size(), 48);

        // Nothing is typed beforehand: the click works on the key and the text that the window
        // opens with.
        Button(u"Button2"_s)->click();

        QCOMPARE(Area(u"Memo_A"_s)->toPlainText(), expected);
    }

    // Message and key go in as Windows writes them: Windows' look-alike where it has one,
    // GB18030's character on the codes Windows leaves to private use.
    void textGoesInAsWindowsWritesIt_data() {
        // The key and message columns are what is typed, while keyBytes and bytes are what
        // libcrypto is given. The readBack column is separate because a look-alike does not turn
        // back into the character that was typed.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("keyBytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        // The yen sign becomes A3 A4, the pound sign A1 EA, and the superscript two a plain 2,
        // byte 32. Decrypting gives the full-width signs and "2", so this row's readBack differs
        // from its message.
        QTest::newRow("yen, pound and superscript two as Windows' look-alikes")
            << u"580"_s << QByteArray("580") << u"¥£²"_s << QByteArray::fromHex("a3a4a1ea32")
            << u"￥￡2"_s;
        QTest::newRow("U+2E81 on GB18030's code FE 50")
            << u"580"_s << QByteArray("580") << u"\u2E81"_s << QByteArray::fromHex("fe50")
            << u"\u2E81"_s;
        QTest::newRow("U+E815 in its GB18030 four-byte code")
            << u"580"_s << QByteArray("580") << u"\uE815"_s << QByteArray::fromHex("8336c934")
            << u"\uE815"_s;
        // The key's yen sign becomes A3 A4 and "580" stays 35 38 30, so five bytes are folded. The
        // message is plain ASCII, which leaves the key as the one thing under test.
        QTest::newRow("a key with the yen sign folds Windows' bytes")
            << u"¥580"_s << QByteArray::fromHex("a3a4353830") << u"hi"_s << QByteArray("hi")
            << u"hi"_s;
    }

    void textGoesInAsWindowsWritesIt() {
        QFETCH(QString, key);
        QFETCH(QByteArray, keyBytes);
        QFETCH(QString, message);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        // This test goes through the window's members and calls the click handlers directly, so it
        // does not depend on finding the controls by name.
        window_->Edit_Pass->setText(key);
        window_->Memo_B->setPlainText(message);

        window_->Button2Click();
        QCOMPARE(window_->Memo_A->toPlainText(), OracleCipherHex(bytes, keyBytes));
        // The plain area is emptied before decrypting. Without this the typed message would still
        // stand there, and a decryption that did nothing could pass for a correct one.
        window_->Button9Click();
        window_->Button1Click();
        QCOMPARE(window_->Memo_B->toPlainText(), readBack);
    }

    void chineseMultiLineMessageComesBack_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        // The blank line in the middle and the break at the end must both survive the way through
        // CR LF and back.
        QTest::newRow("three lines, last one ended")
            << u"密码 key"_s << u"第一行：你好！\n第二行 second line\n\n第四行，结束。\n"_s;
        QTest::newRow("no final line break, surrounding blanks")
            << u"580"_s << u"  前后有空格的消息  "_s;
        // Four ideographs of 2 bytes each fill one 8-byte block exactly, the length at which a
        // mistake in padding would add or lose something.
        QTest::newRow("exactly one block of GBK bytes") << u"x"_s << u"八字节正"_s;
        QTest::newRow("characters beyond code page 936") << u"580"_s << u"Ǹ € 𝄞 😀"_s;
    }

    void chineseMultiLineMessageComesBack() {
        QFETCH(QString, key);
        QFETCH(QString, message);
        Edit(u"Edit_Pass"_s)->setText(key);
        Area(u"Memo_B"_s)->setPlainText(message);

        Button(u"Button2"_s)->click();
        const QString hex = Area(u"Memo_A"_s)->toPlainText();
        // Cipher text must be whole blocks, 16 upper-case digits each, with nothing in between. An
        // empty area fails too, since the group has to occur at least once.
        QVERIFY2(QRegularExpression(u"^([0-9A-F]{16})+$"_s).match(hex).hasMatch(), qPrintable(hex));
        Button(u"Button9"_s)->click();
        Button(u"Button1"_s)->click();

        QCOMPARE(Area(u"Memo_B"_s)->toPlainText(), message);
        QVERIFY(Messages().isEmpty());
    }

    // Random messages of ASCII, CJK ideographs, full-width punctuation, characters beyond the
    // Basic Multilingual Plane and line breaks come back whole under random keys.
    void randomMessagesComeBack() {
        auto generator = TestSupport::SeededGenerator("randomMessagesComeBack");
        // Gives a number from 0 to bound - 1, so below(5) is 0 to 4. The bound must be positive,
        // because it is used as a divisor. The slight unevenness of a remainder does not matter
        // here.
        const auto below = [&generator](int bound) {
            return static_cast<int>(generator() % static_cast<unsigned>(bound));
        };
        // Both ends are included, hence the + 1: from U+0020 to U+007E there are 95 characters,
        // and below(95) reaches the last of them.
        const auto pick = [&below](char32_t first, char32_t last) {
            return static_cast<char32_t>(
                first + static_cast<char32_t>(below(static_cast<int>(last - first + 1))));
        };
        for (int round = 0; round < 40; ++round) {
            QString message;
            QString key;
            // Lengths run from 1 to 199 characters. An emoji counts once here although it takes
            // two QChars in the string.
            const int length = 1 + below(199);
            for (int i = 0; i < length; ++i) {
                char32_t character = 0;
                switch (below(5)) {
                case 0: character = pick(U' ', U'~'); break;
                case 1: character = pick(U'\u4E00', U'\u9FA5'); break;
                case 2: character = pick(U'\uFF01', U'\uFF5E'); break;
                case 3: character = pick(U'\U0001F600', U'\U0001F64F'); break;
                // About one character in five is a line break, so runs of empty lines and breaks
                // at either end come up often.
                default: character = U'\n'; break;
                }
                // Going through UCS-4 yields a proper surrogate pair for characters above U+FFFF,
                // which a single QChar could not hold.
                message += QString::fromUcs4(&character, 1);
            }
            const int keyLength = 1 + below(11);
            for (int i = 0; i < keyLength; ++i) {
                // The ASCII range begins at "!" and leaves out the blank. A key of blanks would be
                // cut down to the empty one, and the length of at least 1 keeps the empty-key
                // message away.
                const char32_t character = below(2) ? pick(U'!', U'~') : pick(U'\u4E00', U'\u9FA5');
                key += QString::fromUcs4(&character, 1);
            }
            // Encrypting does nothing for a message of white space only, so the cipher area would
            // keep the previous round's text and the comparison would fail for no good reason.
            if (message.trimmed().isEmpty()) continue;
            Edit(u"Edit_Pass"_s)->setText(key);
            Area(u"Memo_B"_s)->setPlainText(message);
            Button(u"Button2"_s)->click();
            Button(u"Button9"_s)->click();
            Button(u"Button1"_s)->click();
            const QString back = Area(u"Memo_B"_s)->toPlainText();
            // Both texts are reported as hex bytes, since line breaks, blanks and unusual
            // characters would be hard to tell apart in a plain failure message.
            QVERIFY2(back == message, qPrintable(u"round %1: %2 came back as %3"_s.arg(round).arg(
                                          Utf8Hex(message), Utf8Hex(back))));
        }
        QVERIFY(Messages().isEmpty());
    }

    void copy_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QString>("status");
        // clang-format off
        QTest::newRow("cipher area")            << u"Button6"_s << u"Memo_A"_s << u"0123456789ABCDEF"_s << QStringList{u"copy 0123456789ABCDEF"_s} << u"加密信息复制成功."_s;
        QTest::newRow("plain area, two lines")  << u"Button7"_s << u"Memo_B"_s << u"第一行\n第二行\n"_s  << QStringList{u"copy 第一行\n第二行\n"_s}  << u"明文信息复制成功."_s;
        // An empty area copies nothing and claims nothing: the status bar is cleared.
        QTest::newRow("empty cipher area copies nothing") << u"Button6"_s << u"Memo_A"_s << QString() << QStringList{} << QString();
        QTest::newRow("empty plain area copies nothing")  << u"Button7"_s << u"Memo_B"_s << QString() << QStringList{} << QString();
        // clang-format on
    }

    // The whole area is selected and copied, whatever was selected before.
    void copy() {
        QFETCH(QString, button);
        QFETCH(QString, area);
        QFETCH(QString, text);
        QFETCH(QStringList, copies);
        QFETCH(QString, status);
        // Every row starts from a foreign status, so the click has to replace it on success and
        // clear it when the area is empty.
        Find<QLabel>(u"StatusPanel"_s)->setText(u"an earlier status"_s);
        Area(area)->setPlainText(text);
        // At most the first two characters are selected, so a copy of the selection alone would
        // give "01" for the cipher row. The minimum keeps the range valid for an empty text.
        Area(area)->setSelection(0, std::min<qsizetype>(2, text.size()));

        Button(button)->click();

        // The whole list is compared, which also rules out a message box or a second copy.
        QCOMPARE(events_, copies);
        QCOMPARE(Status(), status);
        QCOMPARE(Area(area)->selectedText(), text);
    }

    // Encrypting, clearing and pasting must all leave the status alone. The last copy succeeds
    // because the plain area still holds the text the window opened with; an empty area would
    // clear the status.
    void statusTextStaysUntilTheNextCopy() {
        Area(u"Memo_A"_s)->setPlainText(u"0123456789ABCDEF"_s);
        Button(u"Button6"_s)->click();
        Button(u"Button2"_s)->click();
        Button(u"Button8"_s)->click();
        Button(u"Button5"_s)->click();
        QCOMPARE(Status(), u"加密信息复制成功."_s);
        Button(u"Button7"_s)->click();
        QCOMPARE(Status(), u"明文信息复制成功."_s);
    }

    void paste_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("clipboard");  // "(picture)" for an image, "(nothing)" for none
        QTest::addColumn<QString>("areaAfter");
        // clang-format off
        QTest::newRow("cipher area takes the text")          << u"Button5"_s  << u"Memo_A"_s << u"0123456789ABCDEF\n"_s << u"0123456789ABCDEF\n"_s;
        QTest::newRow("plain area takes the text")           << u"Button10"_s << u"Memo_B"_s << u"你好\n世界"_s          << u"你好\n世界"_s;
        QTest::newRow("CR LF from a Windows partner")        << u"Button10"_s << u"Memo_B"_s << u"一\r\n二\r\n"_s       << u"一\n二\n"_s;
        // Pasting empties the area even when the clipboard holds no text, so the old text does not
        // survive this row or the next.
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
        // The two bracketed words are markers and not clipboard text. For "(nothing)" neither
        // branch runs, and the clipboard stays as init left it, empty.
        if (clipboard == u"(picture)"_s) {
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QGuiApplication::clipboard()->setImage(picture);
        } else if (clipboard != u"(nothing)"_s) {
            QGuiApplication::clipboard()->setText(clipboard);
        }
        Area(area)->setPlainText(u"old text, partly selected"_s);
        // With only part of the text selected, a paste that merely replaced the selection would
        // leave the rest of "old text, partly selected" standing.
        Area(area)->setSelection(4, 8);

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

        Button(button)->click();

        QVERIFY(Area(cleared)->toPlainText().isEmpty());
        QCOMPARE(Area(kept)->toPlainText(), u"to stay"_s);
        // Clearing asks for no confirmation, touches no clipboard and reports nothing in the
        // status bar.
        QVERIFY(events_.isEmpty());
        QVERIFY(Status().isEmpty());
    }

    // The hidden area's text (its content is the layout's to check) is copied before the
    // message is shown.
    void recommendCopiesTheHiddenTextThenConfirms() {
        // The window has to be on screen for the last visibility check to mean anything: in a
        // hidden window every child counts as invisible.
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        const QString recommend = Area(u"Memo_TuiJian"_s)->toPlainText();
        QVERIFY(recommend.contains(u"http://"_s + Host + u'/'));

        Button(u"Button3"_s)->click();

        // The list comparison fixes the order, copy before message. The confirmation comes as a
        // message box, so the status bar must stay empty, unlike with the copy buttons.
        QCOMPARE(events_,
                 (QStringList{u"copy "_s + recommend, u"message Quillmere下载地址复制成功!"_s}));
        QVERIFY(!Area(u"Memo_TuiJian"_s)->isVisible());
        QVERIFY(Status().isEmpty());
    }

    void about_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("address");
        QTest::newRow("shipped version") << Version << u"http://"_s + Host + u"/?qq="_s + Version;
        // The blank becomes %20, + becomes %2B, and the characters / ? # @ are escaped as well.
        // Left as it was, # would cut the query short and start a fragment.
        QTest::newRow("edited version cannot leave the query")
            << u"2.0 beta+1/../x?y#z@evil.example"_s
            << u"http://"_s + Host + u"/?qq=2.0%20beta%2B1%2F..%2Fx%3Fy%23z%40evil.example"_s;
        QTest::newRow("empty version") << QString() << u"http://"_s + Host + u"/?qq="_s;
        // Each ideograph is three UTF-8 bytes, each escaped on its own: the first gives E7 89 88,
        // the second E6 9C AC.
        QTest::newRow("Chinese version, as UTF-8")
            << u"版本"_s << u"http://"_s + Host + u"/?qq=%E7%89%88%E6%9C%AC"_s;
    }

    // The publisher's name first; the address only after the box has been closed.
    void about() {
        QFETCH(QString, version);
        QFETCH(QString, address);
        Edit(u"Edit_Ver"_s)->setText(version);

        Button(u"Button_About"_s)->click();

        QCOMPARE(events_, (QStringList{u"message Tarnwick "_s + Host, u"url "_s + address}));
        // Parsing the address shows that whatever was typed as the version ended up in the query,
        // with the host and the path "/" unaffected.
        QCOMPARE(QUrl(address).host(), Host);
        QCOMPARE(QUrl(address).path(), u"/"_s);
        // The title keeps the shipped version even in the rows where the field was edited.
        QCOMPARE(window_->windowTitle(), u"Quillmere "_s + Version);
    }

    void clicksOnLabelsAndBanner_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("doesAbout");
        QTest::newRow("banner") << u"Image1"_s << 0 << true;
        QTest::newRow("footer label") << u"Label9"_s << 0 << true;
        QTest::newRow("footer label on the About page") << u"Label9"_s << 1 << true;
        QTest::newRow("key caption") << u"Label3"_s << 0 << false;
        QTest::newRow("web address label") << u"Label5"_s << 1 << false;
    }

    void clicksOnLabelsAndBanner() {
        QFETCH(QString, control);
        QFETCH(int, page);
        QFETCH(bool, doesAbout);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        Find<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(page);
        // A control on the tab page that is not showing would be found but not visible, so this
        // also catches a wrong page number in the data.
        auto* clicked = window_->findChild<QLabel*>(control);
        QVERIFY(clicked && clicked->isVisible());

        // A QLabel has no click() of its own, so a real mouse event is sent to it.
        QTest::mouseClick(clicked, Qt::LeftButton);

        const QStringList about{u"message Tarnwick "_s + Host,
                                u"url http://"_s + Host + u"/?qq="_s + Version};
        QCOMPARE(events_, doesAbout ? about : QStringList{});
    }

    void rightClickOnTheBannerDoesNothing() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // The same banner runs the About action on a left click, so this pins the action to that
        // button.
        QTest::mouseClick(Find<QLabel>(u"Image1"_s), Qt::RightButton);
        QVERIFY(events_.isEmpty());
    }

    void stayOnTopOnAndOffKeepsTextsAndWindow() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        Edit(u"Edit_Pass"_s)->setText(u"secret"_s);
        Area(u"Memo_A"_s)->setPlainText(u"0123456789ABCDEF"_s);
        Area(u"Memo_B"_s)->setPlainText(u"明文\n"_s);
        const QPoint position = window_->pos();

        // Changing the window flags of a shown Qt widget hides it, so the window has to be shown
        // again afterwards. That is why visibility, exposure and position are checked after each
        // of the two clicks.
        Find<QCheckBox>(u"CheckBox1"_s)->click();
        QVERIFY(Find<QCheckBox>(u"CheckBox1"_s)->isChecked());
        QVERIFY(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QVERIFY(window_->isVisible());
        QCOMPARE(window_->pos(), position);

        Find<QCheckBox>(u"CheckBox1"_s)->click();
        QVERIFY(!Find<QCheckBox>(u"CheckBox1"_s)->isChecked());
        QVERIFY(!window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QVERIFY(window_->isVisible());
        QCOMPARE(window_->pos(), position);

        QCOMPARE(Edit(u"Edit_Pass"_s)->text(), u"secret"_s);
        QCOMPARE(Area(u"Memo_A"_s)->toPlainText(), u"0123456789ABCDEF"_s);
        QCOMPARE(Area(u"Memo_B"_s)->toPlainText(), u"明文\n"_s);
        // Switching one hint must carry the other flags along: the minimise button is still there,
        // and no maximise button has appeared.
        QVERIFY(window_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(events_.isEmpty());
    }

    void exitClosesTheWindowWithoutAsking() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        Area(u"Memo_B"_s)->setPlainText(u"unsaved text"_s);

        // The text was changed just before, so a question about unsaved work would turn up in
        // events_ as a message.
        Button(u"Button4"_s)->click();

        QVERIFY(!window_->isVisible());
        QVERIFY(events_.isEmpty());
    }
};

// Supplies main with a QApplication. The class is declared in a .cpp file, so the moc output has
// to be included below it.
QTEST_MAIN(Unit1ActionsTest)
#include "Unit1ActionsTest.moc"
