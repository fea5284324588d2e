// One cipher text per verdict, through the window's Decrypt and through quillmere-cli: each face
// does with it what the exchange format's policy table says, and both judge it alike. And the
// messages the window's Encrypt refuses, each fault named.

#include "ExchangeFormat.h"
#include "MessageBox.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using ExchangeFormat::Encoding;
using ExchangeFormat::Verdict;

Q_DECLARE_METATYPE(ExchangeFormat::Verdict)
Q_DECLARE_METATYPE(ExchangeFormat::MessageFault)

namespace {

// The cipher text of code-page bytes under the key 580, as a partner's copy could send them.
QString CipherOf(const QByteArray& bytes) {
    return QString::fromStdString(ExchangeFormat::EncryptMessage(
        bytes.toStdString(), ExchangeFormat::KeyOf("580", Encoding::CodePage), Encoding::CodePage));
}

QString QStringOf(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString SentenceOf(Verdict verdict) {
    return QStringOf(ExchangeFormat::VerdictSentence(verdict));
}

const QString Typed = u"a message typed before"_s;
const QString Kept = u"cipher text shown before"_s;

}  // namespace

class VerdictPolicyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MessageBox::SetRecorder([](const QString& text) { QFAIL(qPrintable(text)); });
    }
    void cleanupTestCase() { MessageBox::SetRecorder({}); }

    void eachFaceStatesItsPolicy_data() {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<bool>("windowShowsMessage");  // or keeps what Memo_B held
        QTest::addColumn<int>("cliStatus");
        QTest::addColumn<QString>("cliSays");  // a part of its line on standard error

        // clang-format off
        QTest::newRow("whole")                << u"790FF4FDC9C46511"_s                   << Verdict::Whole             << true  << 0 << QString();
        QTest::newRow("white space only")     << u" \n\t"_s                              << Verdict::Empty             << false << 1 << u"the input holds no cipher text"_s;
        QTest::newRow("a byte no digit")      << u"790FF4FDC9C46511 ok"_s                << Verdict::NotHex            << false << 1 << u"byte 17 of the input (0x6F 'o')"_s;
        QTest::newRow("a digit lost")         << u"790FF4FDC9C4651"_s                    << Verdict::NotWholeBlocks    << true  << 1 << u"its digit count is no multiple of 16"_s;
        QTest::newRow("bytes after the end")  << CipherOf("ab\0cd"_ba)                   << Verdict::DataAfterEnd      << true  << 1 << u"bytes follow the end of the text"_s;
        QTest::newRow("no code-page text")    << CipherOf("ab\xD6"_ba)                   << Verdict::NotText           << true  << 1 << u"no text in code page 936"_s;
        QTest::newRow("a C1 control, CSI")    << CipherOf("A\x81\x30\x83\x37[31mX"_ba)  << Verdict::ControlCharacters << true  << 1 << u"holds control characters"_s;
        QTest::newRow("an escape")            << CipherOf("\x1B[2J"_ba)                  << Verdict::ControlCharacters << true  << 1 << u"holds control characters"_s;
        // clang-format on
    }

    void eachFaceStatesItsPolicy() {
        QFETCH(QString, hex);
        QFETCH(Verdict, verdict);
        QFETCH(bool, windowShowsMessage);
        QFETCH(int, cliStatus);
        QFETCH(QString, cliSays);

        const ExchangeFormat::DecryptedMessage expected = ExchangeFormat::DecryptMessage(
            hex.toStdString(), ExchangeFormat::KeyOf("580", Encoding::Text), Encoding::Text);
        QCOMPARE(expected.verdict, verdict);

        // The window: Decrypt shows what the digits decipher to, or keeps a typed message when the
        // area holds no cipher text; a doubtful verdict is named in the status bar.
        TForm1 window;
        FindControl<QLineEdit>(window, u"Edit_Pass"_s)->setText(u"580"_s);
        FindControl<TextArea>(window, u"Memo_A"_s)->setPlainText(hex);
        FindControl<TextArea>(window, u"Memo_B"_s)->setPlainText(Typed);
        FindControl<QPushButton>(window, u"Button1"_s)->click();
        const QString shown = FindControl<TextArea>(window, u"Memo_B"_s)->toPlainText();
        QCOMPARE(shown, windowShowsMessage ? QString::fromStdString(expected.message) : Typed);
        QCOMPARE(FindControl<QLabel>(window, u"StatusPanel"_s)->text(), SentenceOf(verdict));

        // The command line: the whole message and status 0, or status 1 and a line that says why,
        // with nothing written after a fault in the text.
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLMERE_KEY"_s, u"580"_s);
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(QUILLMERE_CLI), {u"decrypt"_s});
        cli.write(hex.toUtf8());
        cli.closeWriteChannel();
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), cliStatus);
        const QString error = QString::fromUtf8(cli.readAllStandardError());
        if (cliStatus == 0) {
            QCOMPARE(error, QString());
            QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()),
                     QString::fromStdString(expected.message));
        } else {
            QVERIFY2(error.contains(cliSays), qPrintable(error));
            const QByteArray written = cli.readAllStandardOutput();
            QVERIFY2(!written.contains("\x1B") && !written.contains("\xC2\x9B"), written.toHex());
        }
    }

    // Encrypt leaves a message that holds a zero byte or a control character where it is, and the
    // cipher area as it was, and names the fault; the next message it enciphers takes the
    // sentence back.
    void encryptRefusesAMessageWithAFault_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<ExchangeFormat::MessageFault>("fault");
        using ExchangeFormat::MessageFault;
        // clang-format off
        QTest::newRow("ESC, of a terminal's escape")  << u"red \x1B[31m"_s             << MessageFault::ControlCharacter;
        QTest::newRow("BEL")                          << u"ring \a"_s                  << MessageFault::ControlCharacter;
        QTest::newRow("DEL")                          << u"del \x7F"_s                 << MessageFault::ControlCharacter;
        QTest::newRow("U+0085, next line")            << u"next \u0085 line"_s         << MessageFault::ControlCharacter;
        QTest::newRow("U+009B, a terminal's CSI")     << u"\u009B""2J 中文"_s           << MessageFault::ControlCharacter;
        QTest::newRow("NUL")                          << u"ab"_s + QChar(0) + u"cd"_s  << MessageFault::ZeroByte;
        // clang-format on
    }

    void encryptRefusesAMessageWithAFault() {
        QFETCH(QString, message);
        QFETCH(ExchangeFormat::MessageFault, fault);
        TForm1 window;
        FindControl<QLineEdit>(window, u"Edit_Pass"_s)->setText(u"580"_s);
        auto* cipher = FindControl<TextArea>(window, u"Memo_A"_s);
        auto* plain = FindControl<TextArea>(window, u"Memo_B"_s);
        auto* status = FindControl<QLabel>(window, u"StatusPanel"_s);
        auto* encrypt = FindControl<QPushButton>(window, u"Button2"_s);
        cipher->setPlainText(Kept);
        plain->setPlainText(message);
        encrypt->click();
        QCOMPARE(plain->toPlainText(), message);
        QCOMPARE(cipher->toPlainText(), Kept);
        QCOMPARE(status->text(), QStringOf(ExchangeFormat::MessageFaultSentence(fault)));

        plain->setPlainText(u"hello"_s);
        encrypt->click();
        QCOMPARE(cipher->toPlainText(), CipherOf("hello"_ba));
        QCOMPARE(status->text(), QString());
    }

    // A sentence about an earlier cipher text goes once a whole one is deciphered; a copy's
    // confirmation stays.
    void aWholeCipherTextTakesBackAnEarlierSentence() {
        TForm1 window;
        auto* status = FindControl<QLabel>(window, u"StatusPanel"_s);
        FindControl<QLineEdit>(window, u"Edit_Pass"_s)->setText(u"580"_s);
        auto* cipher = FindControl<TextArea>(window, u"Memo_A"_s);
        auto* decrypt = FindControl<QPushButton>(window, u"Button1"_s);
        cipher->setPlainText(u"790FF4FDC9C4651"_s);
        decrypt->click();
        QCOMPARE(status->text(), SentenceOf(Verdict::NotWholeBlocks));
        cipher->setPlainText(u"790FF4FDC9C46511"_s);
        decrypt->click();
        QCOMPARE(status->text(), QString());
        status->setText(u"加密信息复制成功."_s);
        decrypt->click();
        QCOMPARE(status->text(), u"加密信息复制成功."_s);
    }
};

QTEST_MAIN(VerdictPolicyTest)
#include "VerdictPolicyTest.moc"
