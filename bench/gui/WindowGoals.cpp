// The window's figures that window-goals.sh puts beside quillmere-cli's, each step in a process of
// its own, through the window's own handlers and key events, headless on Qt's offscreen platform:
//
//   bench_window_goals text MIB FILE    writes MIB MiB of chat text to FILE in code page 936, the
//                                       bytes the Encrypt click enciphers, for quillmere-cli --raw
//   bench_window_goals encrypt MIB      pastes that text into the plain area (Button10Click), then
//                                       Encrypt (Button2Click) until the window has drawn the hex;
//                                       prints the click's time and the window's peak resident
//                                       memory from before the paste, the clipboard's copy and
//                                       the window's own memory included
//   bench_window_goals key MIB [KEYS]   puts the text in the plain area, the caret in its middle,
//                                       and types KEYS letters (default 21), each from the key
//                                       event until the window has drawn it; prints the first
//                                       key's time and the median
//
// Only the window's public face is used (TForm1's controls and handlers, TextArea), so that the
// same source measures the window before and after a change.

#include "ChatText.h"
#include "PeakMemory.h"
#include "TextArea.h"
#include "UnexpectedMessages.h"
#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

double Milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

int Encrypt(TForm1& window, std::size_t bytes) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(ChatText(bytes)));
    ResetPeakRss();
    const long startRss = StatusMebibytes("VmRSS");
    window.Button10Click();
    QApplication::processEvents();
    const long pastePeak = PeakRssMebibytes();
    QElapsedTimer clock;
    clock.start();
    window.Button2Click();
    QApplication::processEvents();
    const double milliseconds = Milliseconds(clock);
    const long peak = PeakRssMebibytes();
    // Two digits a code-page byte, the last block filled up; read after the peak, as a copy of the
    // whole text may be made for it.
    const qsizetype digits = window.Memo_A->toPlainText().size();
    if (static_cast<std::size_t>(digits) != 2 * ((bytes + 7) / 8 * 8)) {
        std::fprintf(stderr, "encrypt: the cipher area holds %lld digits\n",
                     static_cast<long long>(digits));
        return 1;
    }
    std::printf("encrypt_ms %.1f\npeak_rss_mib %ld\npaste_peak_rss_mib %ld\nstart_rss_mib %ld\n",
                milliseconds, peak, pastePeak, startRss);
    return 0;
}

int Type(TForm1& window, std::size_t bytes, int keys) {
    const QString text = QString::fromStdString(ChatText(bytes));
    window.Memo_B->setPlainText(text);
    window.Memo_B->setFocus();
    window.Memo_B->setSelection(text.size() / 2, text.size() / 2);
    QApplication::processEvents();
    QWidget* typedInto = QApplication::focusWidget();
    std::vector<double> times;
    for (int key = 0; key < keys; ++key) {
        const QString letter(QChar(u'a' + key % 26));
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + key % 26, Qt::NoModifier, letter);
        QApplication::sendEvent(typedInto, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + key % 26, Qt::NoModifier, letter);
        QApplication::sendEvent(typedInto, &release);
        QApplication::processEvents();
        times.push_back(Milliseconds(clock));
    }
    if (window.Memo_B->toPlainText().size() != text.size() + keys) {
        std::fprintf(stderr, "key: the keys did not all land in the text\n");
        return 1;
    }
    const double first = times.front();
    std::sort(times.begin(), times.end());
    std::printf("first_key_ms %.3f\nmedian_key_ms %.3f\n", first, times[times.size() / 2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    const std::size_t bytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) << 20 : 0;
    if (mode == "text" && argc == 4) {
        const std::string text = CodePage::Encode(ChatText(bytes));
        std::ofstream(argv[3], std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        return 0;
    }
    if (mode != "encrypt" && mode != "key") {
        std::fprintf(stderr,
                     "usage: bench_window_goals text MIB FILE | encrypt MIB | key MIB [KEYS]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    EndTheRunAtAnyMessageBox();
    TForm1 window;
    window.show();
    QApplication::processEvents();
    if (mode == "encrypt") return Encrypt(window, bytes);
    return Type(window, bytes, argc > 3 ? std::max(1, std::atoi(argv[3])) : 21);
}
