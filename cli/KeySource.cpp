#include "KeySource.h"

#include "ExchangeFormat.h"
#include "Failures.h"
#include "FileDescriptorIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace Cli {
namespace {

// A key file is meant to hold a password; anything larger is taken for a mistake.
constexpr std::size_t MaxKeyFileSize = 1 << 20;

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { close(descriptor_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Reads a key file, which must be a regular file or a pipe, to its end; name is what messages
// call it. A descriptor opened without blocking tells a FIFO that nothing writes to, which it
// refuses, from a pipe that a writer holds open, which it then waits on.
std::string ReadKeyFrom(int file, const std::string& name) {
    struct stat status {};
    if (fstat(file, &status) != 0) {
        throw RunError("cannot read " + name + ": " + std::strerror(errno));
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        throw RunError(name + " is a device; give a regular file or a pipe");
    }
    const bool pipe = S_ISFIFO(status.st_mode);
    if (!pipe && !S_ISREG(status.st_mode)) {
        throw RunError(name + " is neither a regular file nor a pipe");
    }
    if (!pipe && (status.st_mode & (S_IRGRP | S_IROTH)) != 0) {
        std::fprintf(stderr,
                     "quillmere-cli: warning: %s can be read by other users; chmod 600 it\n",
                     name.c_str());
    }
    const bool nonBlocking = (fcntl(file, F_GETFL) & O_NONBLOCK) != 0;
    std::string key;
    char piece[4096];
    for (;;) {
        const ssize_t got = read(file, piece, sizeof piece);
        if (got > 0) {
            key.append(piece, static_cast<std::size_t>(got));
            if (key.size() > MaxKeyFileSize) throw RunError(name + " is larger than 1 MiB");
        } else if (got == 0) {
            // Without blocking, a pipe reads as ended only when no writer holds it open.
            if (pipe && nonBlocking && key.empty()) {
                throw RunError(name + " is a FIFO that nothing writes to");
            }
            return key;
        } else if (errno == EAGAIN) {
            // A writer holds the pipe open: now wait for what it writes.
            fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
        } else if (errno != EINTR) {
            throw RunError("cannot read " + name + ": " + std::strerror(errno));
        }
    }
}

// The key file named path, or standard input for "-". A named file is opened without blocking,
// so that a FIFO nothing writes to, or a device, cannot hold the run up before it is refused. A
// pipe that a writer holds open (the shell's <(...)) is read to its end. Standard input is read as
// it was given, and a terminal there is refused: the key would show as it is typed.
std::string ReadKeyFile(const std::string& path) {
    if (path == "-") {
        if (isatty(STDIN_FILENO)) {
            throw RunError(
                "--key-file - would read the key from the terminal, which shows it as it is "
                "typed; leave --key-file out to be asked for it without echo");
        }
        return ReadKeyFrom(STDIN_FILENO, "the key file on standard input");
    }
    const std::string name = "key file '" + path + "'";
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) throw RunError("cannot open " + name + ": " + std::strerror(errno));
    return ReadKeyFrom(file.get(), name);
}

// ---- The terminal prompt ----------------------------------------------------------------------
// While the prompt waits, echo is off. The terminal's own settings come back on every way out:
// the normal return, a failure (the destructor), and the signals that end or stop the process.
// Stopped (Ctrl-Z), the process hands the shell the terminal as it found it; continued (fg), it
// turns echo off again before the user can type on.

int promptTerminal = -1;
termios ownSettings;    // the terminal's settings as they were found
termios quietSettings;  // the same without echo

// Every signal whose default action ends the process (and that can be caught), the real-time ones
// among them.
std::vector<int> EndingSignals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                SIGPROF, SIGIO,   SIGPWR,    SIGSYS};
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) signals.push_back(realTime);
    return signals;
}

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
        for (const int each : endingSignals_) {
            previous_.push_back(std::signal(each, RestoreTerminalAndRaise));
            // An ignored signal ends nothing and stays ignored.
            if (previous_.back() == SIG_IGN) std::signal(each, SIG_IGN);
        }
        previousStop_ = std::signal(SIGTSTP, StopWithTerminalRestored);
        tcsetattr(terminal, TCSAFLUSH, &quietSettings);
    }
    ~QuietTerminal() {
        if (!quiet_) return;
        tcsetattr(promptTerminal, TCSAFLUSH, &ownSettings);
        std::signal(SIGTSTP, previousStop_);
        for (std::size_t i = 0; i < endingSignals_.size(); ++i) {
            std::signal(endingSignals_[i], previous_[i]);
        }
        promptTerminal = -1;
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

private:
    using Handler = void (*)(int);
    bool quiet_ = false;
    const std::vector<int> endingSignals_ = EndingSignals();
    std::vector<Handler> previous_;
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
        if (!options.raw)
            key.erase(0, key.size() - ExchangeFormat::WithoutByteOrderMark(key).size());
        source = *options.keyFile == "-" ? "standard input" : "key file '" + *options.keyFile + "'";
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
    // A blank key is refused as an empty one (the policy table).
    if (ExchangeFormat::KeyVerdictOf(key) != ExchangeFormat::KeyVerdict::Usable) {
        throw RunError("the key from " + source + " is empty once blanks are trimmed");
    }
    const std::string_view trimmed = ExchangeFormat::Trim(key);
    if (options.raw) return ExchangeFormat::KeyOf(trimmed, ExchangeFormat::Encoding::CodePage);
    if (const std::optional<std::uint64_t> fault = ExchangeFormat::FirstNonUtf8Byte(trimmed)) {
        const auto leading = static_cast<std::uint64_t>(trimmed.data() - key.data());
        throw RunError("byte " + std::to_string(leading + *fault) + " of the key from " + source +
                       " is not UTF-8; use --raw for a key already in code page 936");
    }
    return ExchangeFormat::KeyOf(trimmed, ExchangeFormat::Encoding::Text);
}

}  // namespace Cli
