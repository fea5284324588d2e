// Large and hostile input through the window's handlers, with the window shown so that the text
// areas lay their text out as a user would see it: a paste of several MiB into either area
// followed by Encrypt or Decrypt, zero bytes in a message, and deciphered bytes that form no
// character of the code page. Message boxes go to a recorder; the clipboard is the application's
// own. A round trip at 64 MiB, a long test, shows the window survives the largest pastes; Qt's
// text layout takes gigabytes for it, which bench/gui/huge-paste.sh measures.

#include "CodePage.h"
#include "MessageBox.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "WindowTest.h"
#include "WindowTestSupport.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;
using namespace std::string_literals;

namespace {

const std::string Key = "580";

// Chat-like lines of Chinese and ASCII in UTF-8, exactly `bytes` long in code page 936 with CR LF
// line breaks; 'x' fills what whole lines leave.
std::string ChatText(std::size_t bytes) {
    std::string lines;
    for (int number = 0; number < 64; ++number) {
        lines += "第" + std::to_string(number) + "行：今天下午三点在老地方见面。 see you at 3pm\n";
    }
    const std::size_t linesBytes = CodePage::Encode(lines).size();
    std::string text;
    std::size_t textBytes = 0;
    for (; textBytes + linesBytes <= bytes; textBytes += linesBytes) text += lines;
    return text.append(bytes - textBytes, 'x');
}

// One word of `bytes` letters and digits: nowhere to break a line between words.
std::string OneWord(std::size_t bytes) {
    std::string word(bytes, 'x');
    for (std::size_t i = 0; i < bytes; ++i)
        word[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[i % 36];
    return word;
}

// The hex of `codePageBytes` under the key, as the cipher area takes it.
QString CipherHex(const std::string& codePageBytes) {
    return QString::fromStdString(TestSupport::OpenSslEncryptTextToHex(codePageBytes, Key));
}

// Null when equal; otherwise the sizes and, from where they part, a few characters of each as
// UTF-16 code units in hex.
QByteArray Difference(const QString& actual, const QString& expected) {
    if (actual == expected) return {};
    const auto parted =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const qsizetype at = parted.first - actual.begin();
    const auto units = [at](const QString& text) { return text.mid(at, 8).toUtf8().toHex(' '); };
    return "got " + QByteArray::number(actual.size()) + " characters, expected " +
           QByteArray::number(expected.size()) + "; from character " + QByteArray::number(at) +
           " got UTF-8 [" + units(actual) + "], expected [" + units(expected) + "]";
}

bool IsUpperCaseHex(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar digit) {
        return (digit >= u'0' && digit <= u'9') || (digit >= u'A' && digit <= u'F');
    });
}

}  // namespace

class Unit1HostileInputTest : public WindowTest {
    Q_OBJECT

public:
    Unit1HostileInputTest() : WindowTest(Showing::Exposed) {}

private:
    // Presses the button named `name`, then lets the window lay out and draw what it got.
    void Click(const QString& name) {
        Button(name)->click();
        QCoreApplication::processEvents();
    }

    // Puts `text` on the clipboard and presses the paste button of the area named `area`.
    void Paste(const QString& text, const QString& area) {
        QGuiApplication::clipboard()->setText(text);
        Click(area == u"Memo_A"_s ? u"Button5"_s : u"Button10"_s);
    }

private slots:
    void init() {
        WindowTest::init();
        QCOMPARE(Find<QLineEdit>(u"Edit_Pass"_s)->text(), QString::fromStdString(Key));
    }
    void cleanup() {
        WindowTest::cleanup();
        QGuiApplication::clipboard()->clear();
    }

    void largePasteThenEncryptAndDecrypt_data() {
        QTest::addColumn<QString>("kind");  // "chat text" or "one word" into the plain area
        QTest::addColumn<qsizetype>("mebibytes");
        QTest::newRow("4 MiB of chat text") << u"chat text"_s << qsizetype{4};
        // An unbroken word breaks where it crosses the width; Qt's editor, looking for a word
        // boundary in it again for every line, would take minutes.
        QTest::newRow("one unbroken word of 4 MiB") << u"one word"_s << qsizetype{4};
    }

    // The plain area takes the paste whole; Encrypt fills the cipher area with 16 upper-case hex
    // digits for every block of 8 code-page bytes; Decrypt brings the text back.
    void largePasteThenEncryptAndDecrypt() {
        QFETCH(QString, kind);
        QFETCH(qsizetype, mebibytes);
        const std::size_t bytes = static_cast<std::size_t>(mebibytes) << 20;
        const QString message =
            QString::fromStdString(kind == u"one word"_s ? OneWord(bytes) : ChatText(bytes));

        Paste(message, u"Memo_B"_s);
        QVERIFY2(Area(u"Memo_B"_s)->toPlainText() == message,
                 Difference(Area(u"Memo_B"_s)->toPlainText(), message).constData());

        Click(u"Button2"_s);
        const QString hex = Area(u"Memo_A"_s)->toPlainText();
        QCOMPARE(hex.size(), static_cast<qsizetype>(16 * ((bytes + 7) / 8)));
        QVERIFY(IsUpperCaseHex(hex));

        Click(u"Button9"_s);
        Click(u"Button1"_s);
        QVERIFY2(Area(u"Memo_B"_s)->toPlainText() == message,
                 Difference(Area(u"Memo_B"_s)->toPlainText(), message).constData());
        QVERIFY(messages_.isEmpty());
    }

    // The window converts texts a slice of 64Ki characters or bytes at a time: a surrogate pair,
    // a four-byte or two-byte code and a CR LF across a slice's edge come out as the whole-text
    // codec gives them, both ways.
    void charactersAcrossSliceEdgesStayWhole_data() {
        QTest::addColumn<qsizetype>("prefix");
        for (const qsizetype prefix : {65532, 65533, 65534, 65535, 65536}) {
            QTest::addRow("%lld ASCII first", static_cast<long long>(prefix)) << prefix;
        }
    }
    void charactersAcrossSliceEdgesStayWhole() {
        QFETCH(qsizetype, prefix);
        const QString message = QString(prefix, u'a') + u"😀中\n中😀\n"_s.repeated(3);
        Area(u"Memo_B"_s)->setPlainText(message);
        Click(u"Button2"_s);
        QVERIFY(Area(u"Memo_A"_s)->toPlainText() ==
                CipherHex(CodePage::Encode(message.toStdString())));
        Click(u"Button9"_s);
        Click(u"Button1"_s);
        QVERIFY(Area(u"Memo_B"_s)->toPlainText() == message);
    }

    // The largest paste a user is likely to try: 64 MiB into either area, then the area's action.
    // Nothing crashes and the result is whole (how much memory it takes is bench/'s business).
    // It is slow, so it runs only when QUILLMERE_LONG_TESTS is set, as the
    // ctest entry labelled "long" does; under the sanitizers it would take many minutes.
    void sixtyFourMiBPasteSurvives() {
#if defined(QUILLMERE_SANITIZED)
        QSKIP("64 MiB through the codec and the areas is too slow under the sanitizers");
#endif
        if (!qEnvironmentVariableIsSet("QUILLMERE_LONG_TESTS"))
            QSKIP("a long test: set QUILLMERE_LONG_TESTS to run it");
        const std::string message = ChatText(std::size_t{64} << 20);
        const std::string bytes = CodePage::Encode(message);

        Paste(QString::fromStdString(message), u"Memo_B"_s);
        Click(u"Button2"_s);
        const QString hex = Area(u"Memo_A"_s)->toPlainText();
        QCOMPARE(hex.size(), static_cast<qsizetype>(16 * ((bytes.size() + 7) / 8)));
        QVERIFY(IsUpperCaseHex(hex));

        Click(u"Button9"_s);
        Paste(hex, u"Memo_A"_s);
        Click(u"Button1"_s);
        QVERIFY(Area(u"Memo_B"_s)->toPlainText() == QString::fromStdString(message));
        QVERIFY(messages_.isEmpty());
    }

    // 8 MiB of hex digits, the cipher text of 4 MiB of chat text, pasted into the cipher area.
    void largeHexPasteThenDecrypt() {
        const std::string message = ChatText(std::size_t{4} << 20);
        const QString hex = CipherHex(CodePage::Encode(message));
        QCOMPARE(hex.size(), qsizetype{8} << 20);

        Paste(hex, u"Memo_A"_s);
        QCOMPARE(Area(u"Memo_A"_s)->toPlainText().size(), hex.size());

        Click(u"Button1"_s);
        const QString expected = QString::fromStdString(message);
        QVERIFY2(Area(u"Memo_B"_s)->toPlainText() == expected,
                 Difference(Area(u"Memo_B"_s)->toPlainText(), expected).constData());
        QVERIFY(Area(u"Memo_A"_s)->toPlainText() == hex);
        QVERIFY(messages_.isEmpty());
    }

    void zeroBytes_data() {
        QTest::addColumn<QString>("button");  // Button2: Encrypt; Button1: Decrypt
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");  // what the other area holds afterwards
        const QString zero(1, QChar(0));

        // clang-format off
        QTest::newRow("encrypt: a zero byte inside is refused, the cipher area kept")
            << u"Button2"_s << u"ab"_s + zero + u"cd"_s << u"old"_s;
        QTest::newRow("encrypt: zero bytes at both ends are refused too")
            << u"Button2"_s << zero + u"中"_s + zero << u"old"_s;
        QTest::newRow("encrypt: a text of zero bytes only counts as blank and changes nothing")
            << u"Button2"_s << zero + zero + zero << u"old"_s;
        QTest::newRow("decrypt: the text ends before the first zero byte")
            << u"Button1"_s << CipherHex("ab\0cd"s) << u"ab"_s;
        QTest::newRow("decrypt: a zero byte first leaves the plain area empty")
            << u"Button1"_s << CipherHex("\0abc"s) << QString();
        QTest::newRow("decrypt: a zero byte at a block's start cuts off the blocks after it")
            << u"Button1"_s << CipherHex("12345678\0"s + std::string(40, 'x')) << u"12345678"_s;
        QTest::newRow("decrypt: a zero byte after a double-byte character")
            << u"Button1"_s << CipherHex("\xD6\xD0\0\xCE\xC4"s) << u"中"_s;
        // clang-format on
    }

    void zeroBytes() {
        QFETCH(QString, button);
        QFETCH(QString, source);
        QFETCH(QString, target);
        const auto [sourceArea, targetArea] = CipherAreasOf(*window_, button);
        sourceArea->setPlainText(source);
        targetArea->setPlainText(u"old"_s);

        Click(button);

        QVERIFY2(targetArea->toPlainText() == target,
                 Difference(targetArea->toPlainText(), target).constData());
        QCOMPARE(sourceArea->toPlainText(), source);
        QVERIFY(messages_.isEmpty());
    }

    void illFormedCodeInTheDecipheredText_data() {
        QTest::addColumn<QByteArray>("deciphered");  // the code-page bytes the hex carries
        QTest::addColumn<QString>("shown");
        const QString r(1, QChar(0xFFFD));

        // clang-format off
        QTest::newRow("lead byte before a space")      << QByteArray::fromHex("812041")     << r + u" A"_s;
        QTest::newRow("lead byte at the end")          << QByteArray::fromHex("41D6")       << u"A"_s + r;
        QTest::newRow("lead byte cut off by the zero byte that ends the text")
                                                       << QByteArray::fromHex("41D600D0")   << u"A"_s + r;
        QTest::newRow("four-byte code with a bad fourth byte")
                                                       << QByteArray::fromHex("81308120")   << r + u"0"_s + r + u" "_s;
        QTest::newRow("four-byte code that carries no character")
                                                       << QByteArray::fromHex("8431A530")   << r;
        QTest::newRow("four-byte code beyond U+10FFFF") << QByteArray::fromHex("E3329A36")  << r;
        QTest::newRow("text goes on after garbage")
            << QByteArray::fromHex("8120D60AD6D0CEC40D0A") << r + u" "_s + r + u"\n中文\n"_s;
        // clang-format on
    }

    // Bytes that form no character (a wrong key, a partner's garbage) show as U+FFFD; the rest of
    // the text shows as it is.
    void illFormedCodeInTheDecipheredText() {
        QFETCH(QByteArray, deciphered);
        QFETCH(QString, shown);
        Area(u"Memo_A"_s)->setPlainText(CipherHex(deciphered.toStdString()));

        Click(u"Button1"_s);

        QVERIFY2(Area(u"Memo_B"_s)->toPlainText() == shown,
                 Difference(Area(u"Memo_B"_s)->toPlainText(), shown).constData());
        QVERIFY(messages_.isEmpty());
    }
};

QTEST_MAIN(Unit1HostileInputTest)
#include "Unit1HostileInputTest.moc"
