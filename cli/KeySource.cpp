#include "KeySource.h"

#include "CodePage.h"
#include "Failures.h"
#include "FileDescriptorIo.h"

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
    if (descriptor < 0) throw RunError("cannot open key file '" + path + "': " + std::strerror(errno));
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

// The terminal and its settings while echo is off, so that a signal can put them back.
int promptTerminal = -1;
termios promptSettings;

extern "C" void RestoreTerminalAndRaise(int signalNumber) {
    tcsetattr(promptTerminal, TCSAFLUSH, &promptSettings);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// One line typed on the controlling terminal without echo, or nothing when there is no terminal.
std::optional<std::string> PromptOnTerminal() {
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return std::nullopt;

    termios settings;
    const bool canHideEcho = tcgetattr(terminal, &settings) == 0;
    using Handler = void (*)(int);
    constexpr int caughtSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};
    Handler previous[std::size(caughtSignals)] = {};
    if (canHideEcho) {
        promptTerminal = terminal;
        promptSettings = settings;
        for (std::size_t i = 0; i < std::size(caughtSignals); ++i)
            previous[i] = std::signal(caughtSignals[i], RestoreTerminalAndRaise);
        termios quiet = settings;
        quiet.c_lflag = (quiet.c_lflag & ~tcflag_t{ECHO}) | ECHONL;
        tcsetattr(terminal, TCSAFLUSH, &quiet);
    }
    // Only now, with echo off, may the user start typing.
    WriteAll(terminal, "Key: ");

    std::string line;
    char byte;
    for (;;) {
        const ssize_t got = read(terminal, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == '\n') break;
        line += byte;
    }

    if (canHideEcho) {
        tcsetattr(terminal, TCSAFLUSH, &settings);
        for (std::size_t i = 0; i < std::size(caughtSignals); ++i) std::signal(caughtSignals[i], previous[i]);
        promptTerminal = -1;
    }
    close(terminal);
    return line;
}

}  // namespace

std::string_view TrimKey(std::string_view key) {
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!key.empty() && isBlank(key.front())) key.remove_prefix(1);
    while (!key.empty() && isBlank(key.back())) key.remove_suffix(1);
    return key;
}

std::string ObtainKey(const Options& options) {
    std::string key;
    if (options.keyFile) {
        key = ReadKeyFile(*options.keyFile);
        if (!options.raw) key = CodePage::WithoutByteOrderMark(key);
    } else if (const char* variable = std::getenv(KeyVariable)) {
        key = variable;
    } else if (auto typed = PromptOnTerminal()) {
        key = std::move(*typed);
    } else {
        throw UsageError(std::string("no key: use --key-file FILE or set ") + KeyVariable +
                         " (there is no terminal to ask on)");
    }
    const std::string_view trimmed = TrimKey(key);
    return options.raw ? std::string(trimmed) : CodePage::Encode(trimmed);
}

}  // namespace Cli
