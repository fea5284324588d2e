// A huge paste through the window's own handlers, as a user would make it: the text goes on the
// clipboard, the area's paste button takes it, then Encrypt or Decrypt runs and the window draws
// the result. Prints the time of every step and the peak resident memory so far. The bench makes
// its texts before the paste; their memory is given back and the peak is reset to the memory then
// in use, so that the figures after it are the window's own. Runs headless on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
//
// Usage: bench_huge_paste encrypt|encrypt-word|decrypt [MIB]   (default 64)
//   encrypt:      MIB MiB of chat text (code-page bytes) pasted into the plain area, then Encrypt.
//   encrypt-word: the same with one unbroken word of MIB MiB (letters and digits, no blank).
//   decrypt:      MIB MiB of hex digits pasted into the cipher area, then Decrypt.
// Exits 1 when an area does not hold what it should. With HUGE_PASTE_GRAB=FILE.png it saves a
// picture of the window at the end.

#include "ChatText.h"
#include "CodePage.h"
#include "PeakMemory.h"
#include "TextArea.h"
#include "TextCipher.h"
#include "UnexpectedMessages.h"
#include "Unit1.h"
#include "Unit_DESCrypt.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// One word of `bytes` letters and digits, with nowhere to break a line but anywhere.
std::string OneWord(std::size_t bytes) {
    std::string word(bytes, 'x');
    for (std::size_t i = 0; i < bytes; ++i)
        word[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[i % 36];
    return word;
}

QByteArray Digest(const QString& text) {
    return QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(text.constData()), 2 * text.size()),
        QCryptographicHash::Sha256);
}

// Runs `step`, lets the window handle what it queued (layout, painting), and prints the time.
template <typename Step>
void Timed(const char* name, Step step) {
    QElapsedTimer clock;
    clock.start();
    step();
    QApplication::processEvents();
    std::printf("%-28s %8.0f ms, peak RSS so far %ld MiB\n", name,
                static_cast<double>(clock.nsecsElapsed()) / 1e6, PeakRssMebibytes());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool oneWord = mode == "encrypt-word";
    const bool encrypt = mode == "encrypt" || oneWord;
    if (!encrypt && mode != "decrypt") {
        std::fprintf(stderr, "usage: bench_huge_paste encrypt|encrypt-word|decrypt [MIB]\n");
        return 2;
    }
    const std::size_t mebibytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 64;
    const std::size_t bytes = mebibytes << 20;
    EndTheRunAtAnyMessageBox();

    TForm1 window;
    window.show();
    QApplication::processEvents();
    const std::string key = CodePage::Encode(window.Edit_Pass->text().toStdString());
    std::printf("the window alone: peak RSS %ld MiB\n", PeakRssMebibytes());

    // encrypt: the text itself; decrypt: the hex of a message half as long, so that the pasted
    // digits come to `bytes`. Only digests of the texts outlive the clipboard's copy, so that the
    // peak memory is the window's, not the bench's.
    QByteArray pastedDigest;
    QByteArray expectedDigest;
    {
        const std::string message =
            oneWord ? OneWord(bytes) : ChatText(encrypt ? bytes : bytes / 2);
        const QString hex =
            QString::fromStdString(Unit_DESCrypt::EncryptTextToHex(CodePage::Encode(message), key));
        const QString plain = QString::fromStdString(message);
        const QString& pasted = encrypt ? plain : hex;
        pastedDigest = Digest(pasted);
        expectedDigest = Digest(encrypt ? hex : plain);
        std::printf("%s: pasting %zu MiB (%lld characters)\n", mode.c_str(), mebibytes,
                    static_cast<long long>(pasted.size()));
        QGuiApplication::clipboard()->setText(pasted);
    }
    ResetPeakRss();
    std::printf("the window with the text on the clipboard: RSS %ld MiB\n",
                StatusMebibytes("VmRSS"));

    TextArea* source = encrypt ? window.Memo_B : window.Memo_A;
    TextArea* target = encrypt ? window.Memo_A : window.Memo_B;
    Timed(encrypt ? "paste (Button10Click)" : "paste (Button5Click)",
          [&] { encrypt ? window.Button10Click() : window.Button5Click(); });
    Timed(encrypt ? "Encrypt (Button2Click)" : "Decrypt (Button1Click)",
          [&] { encrypt ? window.Button2Click() : window.Button1Click(); });

    // The areas must hold exactly what was pasted and what the cipher core gives for it.
    const QString result = target->toPlainText();
    const bool whole =
        Digest(source->toPlainText()) == pastedDigest && Digest(result) == expectedDigest;
    std::printf("result %lld characters, shown by %s%s\n", static_cast<long long>(result.size()),
                target->showsLongText() ? "the long-text view" : "Qt's editor",
                whole ? "" : "; the areas do NOT hold what they should");
    if (qEnvironmentVariableIsSet("HUGE_PASTE_GRAB")) {
        window.grab().save(qEnvironmentVariable("HUGE_PASTE_GRAB"));
    }
    return whole ? 0 : 1;
}
