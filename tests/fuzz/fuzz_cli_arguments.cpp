// quillmere-cli's argument parsing and key loading with arbitrary arguments and key bytes: no
// crash, and the key never appears in anything the tool says. The key always holds the byte 7F
// (DEL), which nothing else in the run holds, so any 7F in a message is the key leaking.
//
// Input layout: byte 0 holds flags (bit 0 --raw, bit 1 decrypt, bit 2 key from the environment
// rather than a key file); then the key bytes up to a zero byte; then the arguments, separated by
// zero bytes. An argument "@k", "@K", "@p", "@x" or "@b" becomes the key joined to -k, --key=,
// --password=, an unknown short option or an unknown long option.

#include "CodePage.h"
#include "CommandLine.h"
#include "ExchangeFormat.h"
#include "Failures.h"
#include "KeySource.h"
#include "MemoryFile.h"
#include "Unit_DESCrypt.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char Marker = '\x7F';

void MustNotLeak(std::string_view said) {
    if (said.find(Marker) != std::string_view::npos) std::abort();
}

std::string ArgumentFor(std::string_view fuzzed, const std::string& key) {
    if (fuzzed == "@k") return "-k" + key;
    if (fuzzed == "@K") return "--key=" + key;
    if (fuzzed == "@p") return "--password=" + key;
    if (fuzzed == "@x") return "-x" + key;
    if (fuzzed == "@b") return "--bogus=" + key;
    std::string argument(fuzzed);
    std::replace(argument.begin(), argument.end(), Marker, '?');
    return argument;
}

// Hands the run its key through the environment. glibc's setenv keeps every value it was ever
// given, since a caller may still hold one: over millions of runs that is gigabytes. putenv puts
// this one string in the environment instead, rewritten in place for every run, so that a run
// allocates nothing for it; its buffer grows to the longest key and is never freed, as the
// environment points into it until the process ends.
void SetKeyVariable(const std::string& key) {
    static std::string& entry = *new std::string;
    entry.assign(Cli::KeyVariable).append("=").append(key);
    putenv(entry.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t flags = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t keyEnd = std::min(rest.find('\0'), rest.size());
    std::string key(rest.substr(0, keyEnd));
    std::replace(key.begin(), key.end(), Marker, '?');
    key.insert(key.size() / 2, 1, Marker);

    std::vector<std::string> argumentStrings;
    if (keyEnd < rest.size()) {
        std::string_view arguments = rest.substr(keyEnd + 1);
        while (true) {
            const std::size_t end = std::min(arguments.find('\0'), arguments.size());
            argumentStrings.push_back(ArgumentFor(arguments.substr(0, end), key));
            if (end == arguments.size()) break;
            arguments.remove_prefix(end + 1);
        }
    }
    const std::vector<std::string_view> arguments(argumentStrings.begin(), argumentStrings.end());
    try {
        Cli::ParseArguments(arguments);
    } catch (const Cli::UsageError& error) {
        MustNotLeak(error.what());
    }

    Cli::Options options;
    options.raw = (flags & 1) != 0;
    options.command = (flags & 2) != 0 ? Cli::Command::Decrypt : Cli::Command::Encrypt;
    static const MemoryFile keyFile;
    keyFile.Fill(key);
    if ((flags & 4) != 0) {
        SetKeyVariable(key);
    } else {
        unsetenv(Cli::KeyVariable);
        options.keyFile = keyFile.Path();
    }
    try {
        const ExchangeFormat::DesKey folded = Cli::ObtainKey(options);
        // A key file in text mode loses a leading byte-order mark before it is trimmed.
        const std::string_view read =
            options.keyFile && !options.raw ? CodePage::WithoutByteOrderMark(key) : key;
        const std::string_view trimmed = ExchangeFormat::Trim(read);
        if (folded != Unit_DESCrypt::FoldPassword(options.raw ? std::string(trimmed)
                                                              : CodePage::Encode(trimmed)))
            std::abort();
    } catch (const std::exception& error) {
        MustNotLeak(error.what());
    }
    return 0;
}
