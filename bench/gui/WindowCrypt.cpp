// A 4 MiB message through the window's own handlers: Encrypt (Button2Click) fills the cipher area
// with 8 MiB of hex, Decrypt (Button1Click) brings the message back into the plain area. Times
// include everything a click costs: reading the areas, the code-page codec, DES, and the text
// areas taking the result; "shown" adds the events the click queued (caret, painting), after
// which the window shows the result. Runs headless on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
//
// Usage: bench_window_crypt [ROUNDS]   (default 3; prints every round and the medians)

#include "CodePage.h"
#include "MessageBox.h"
#include "TextArea.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t MessageBytes = 4 * 1024 * 1024;

// A chat-like message of Chinese and ASCII lines, exactly MessageBytes long in code page 936 with
// CR LF line breaks.
QString FourMebibyteMessage() {
    const QString line =
        QStringLiteral("第%1行：今天下午三点在老地方见面，带上资料。 see you at 3pm\n");
    QString message;
    std::size_t bytes = 0;
    for (int number = 0;; ++number) {
        const QString next = line.arg(number);
        const std::size_t nextBytes = CodePage::Encode(next.toStdString()).size();
        if (bytes + nextBytes > MessageBytes) break;
        message += next;
        bytes += nextBytes;
    }
    message += QString(static_cast<qsizetype>(MessageBytes - bytes), QLatin1Char('x'));
    return message;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    MessageBox::SetRecorder([](const QString& text) {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        std::exit(1);
    });

    const QString message = FourMebibyteMessage();
    const std::size_t messageBytes = CodePage::Encode(message.toStdString()).size();
    TForm1 window;
    window.show();

    std::vector<double> encryptMs;
    std::vector<double> encryptShownMs;
    std::vector<double> decryptMs;
    std::vector<double> decryptShownMs;
    for (int round = 1; round <= rounds; ++round) {
        window.Memo_A->clear();
        window.Memo_B->setPlainText(message);
        QApplication::processEvents();

        QElapsedTimer clock;
        clock.start();
        window.Button2Click();
        encryptMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
        encryptShownMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);

        window.Memo_B->clear();
        QApplication::processEvents();
        clock.restart();
        window.Button1Click();
        decryptMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
        decryptShownMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);

        const qsizetype hexDigits = window.Memo_A->toPlainText().size();
        if (window.Memo_B->toPlainText() != message ||
            static_cast<std::size_t>(hexDigits) != 2 * messageBytes) {
            std::fprintf(stderr, "round %d: the message did not come back whole\n", round);
            return 1;
        }
        std::printf(
            "round %d: Encrypt %.0f ms (shown %.0f ms), Decrypt %.0f ms (shown %.0f ms); "
            "message %zu bytes, hex %lld digits\n",
            round, encryptMs.back(), encryptShownMs.back(), decryptMs.back(), decryptShownMs.back(),
            messageBytes, static_cast<long long>(hexDigits));
    }
    std::printf(
        "median of %d: Encrypt (Button2Click) %.0f ms, shown %.0f ms; "
        "Decrypt (Button1Click) %.0f ms, shown %.0f ms\n",
        rounds, Median(encryptMs), Median(encryptShownMs), Median(decryptMs),
        Median(decryptShownMs));
    return 0;
}
