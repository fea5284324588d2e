#include "KeySource.h"

#include "CodePage.h"
#include "ExchangeFormat.h"
#include "Failures.h"
#include "FileDescriptorIo.h"
#include "Utf8Check.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace Cli {
namespace {

// A key file is meant to hold a password; anything larger is taken for a mistake.
constexpr std::size_t MaxKeyFileSize = 1 << 20;

std::string ReadKeyFile(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw RunError("cannot open key file '" + path + "': " + std::strerror(errno));
    }
    std::string key(MaxKeyFileSize + 1, '\0');
    std::size_t size = 0;
    try {
        size = ReadFully(descriptor, key, "key file '" + path + "'");
    } catch (...) {
        close(descriptor);
        throw;
    }
    close(descriptor);
    if (size > MaxKeyFileSize) throw RunError("key file '" + path + "' is larger than 1 MiB");
    key.resize(size);
    return key;
}

// ---- The terminal prompt ----------------------------------------------------------------------
// While the prompt waits, echo is off. The terminal's own settings come back on every way out:
// the normal return, a failure (the destructor), and the signals that end or stop the process.
// Stopped (Ctrl-Z), the process hands the shell the terminal as it found it; continued (fg), it
// turns echo off again before the user can type on.

int promptTerminal = -1;
termios ownSettings;    // the terminal's settings as they were found
termios quietSettings;  // the same without echo

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};

extern "C" void RestoreTerminalAndRaise(int signalNumber) {
    tcsetattr(promptTerminal, TCSAFLUSH, &ownSettings);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

extern "C" void StopWithTerminalRestored(int signalNumber) {
    const int savedErrno = errno;
    tcsetattr(promptTerminal, TCSANOW, &ownSettings);
    std::signal(signalNumber, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signalNumber);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    std::raise(signalNumber);
    // Here the process has been continued.
    std::signal(signalNumber, StopWithTerminalRestored);
    tcsetattr(promptTerminal, TCSANOW, &quietSettings);
    errno = savedErrno;
}

class QuietTerminal {
public:
    explicit QuietTerminal(int terminal) {
        if (tcgetattr(terminal, &ownSettings) != 0) return;
        quiet_ = true;
        promptTerminal = terminal;
        quietSettings = ownSettings;
        quietSettings.c_lflag = (quietSettings.c_lflag & ~tcflag_t{ECHO}) | ECHONL;
        for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
            previous_[i] = std::signal(EndingSignals[i], RestoreTerminalAndRaise);
        }
        previousStop_ = std::signal(SIGTSTP, StopWithTerminalRestored);
        tcsetattr(terminal, TCSAFLUSH, &quietSettings);
    }
    ~QuietTerminal() {
        if (!quiet_) return;
        tcsetattr(promptTerminal, TCSAFLUSH, &ownSettings);
        std::signal(SIGTSTP, previousStop_);
        for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
            std::signal(EndingSignals[i], previous_[i]);
        }
        promptTerminal = -1;
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

private:
    using Handler = void (*)(int);
    bool quiet_ = false;
    Handler previous_[std::size(EndingSignals)] = {};
    Handler previousStop_ = SIG_DFL;
};

std::string ReadLine(int terminal) {
    std::string line;
    char byte;
    for (;;) {
        const ssize_t got = read(terminal, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == '\n') break;
        line += byte;
    }
    return line;
}

// The key typed on the controlling terminal without echo, or nothing when there is no terminal.
// With confirm it is asked for twice, and two different answers are refused.
std::optional<std::string> PromptOnTerminal(bool confirm) {
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return std::nullopt;
    std::string key;
    try {
        const QuietTerminal quiet(terminal);
        // Only now, with echo off, may the user start typing.
        WriteAll(terminal, "Key: ");
        key = ReadLine(terminal);
        if (confirm) {
            WriteAll(terminal, "Key again: ");
            if (ReadLine(terminal) != key) throw RunError("the two keys typed differ");
        }
    } catch (...) {
        close(terminal);
        throw;
    }
    close(terminal);
    return key;
}

}  // namespace

ExchangeFormat::DesKey ObtainKey(const Options& options) {
    std::string key;
    std::string source;
    if (options.keyFile) {
        key = ReadKeyFile(*options.keyFile);
        if (!options.raw) key.erase(0, key.size() - CodePage::WithoutByteOrderMark(key).size());
        source = "key file '" + *options.keyFile + "'";
    } else if (const char* variable = std::getenv(KeyVariable)) {
        key = variable;
        source = KeyVariable;
    } else if (auto typed = PromptOnTerminal(options.command == Command::Encrypt)) {
        key = std::move(*typed);
        source = "the terminal";
    } else {
        throw UsageError(std::string("no key: use --key-file FILE or set ") + KeyVariable +
                         " (there is no terminal to ask on)");
    }
    const std::string_view trimmed = ExchangeFormat::Trim(key);
    if (trimmed.empty()) {
        throw RunError("the key from " + source + " is empty once blanks are trimmed");
    }
    if (options.raw) return ExchangeFormat::KeyOf(trimmed, ExchangeFormat::Encoding::CodePage);
    CodePage::Utf8Check utf8;
    std::optional<std::uint64_t> fault = utf8.Feed(trimmed);
    if (!fault) fault = utf8.Finish();
    if (fault) {
        const auto leading = static_cast<std::uint64_t>(trimmed.data() - key.data());
        throw RunError("byte " + std::to_string(leading + *fault) + " of the key from " + source +
                       " is not UTF-8; use --raw for a key already in code page 936");
    }
    return ExchangeFormat::KeyOf(trimmed, ExchangeFormat::Encoding::Text);
}

}  // namespace Cli
