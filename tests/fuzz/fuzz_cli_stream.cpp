// quillmere-cli's streaming reader against the whole-text functions: whatever the chunk size and
// wherever hex pairs, white space, UTF-8 sequences or CR LF pairs fall across chunk edges, the
// stream writes what EncryptTextToHex and DecryptHexToText (with the codec) give for the whole.
//
// Input layout: byte 0 picks the chunk size, byte 1 the mode, then the text.

#include "CodePage.h"
#include "Failures.h"
#include "HexStreams.h"
#include "Unit_DESCrypt.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

int MemoryFile(std::string_view content) {
    const int descriptor = memfd_create("fuzz", 0);
    if (descriptor < 0) std::abort();
    if (!content.empty() &&
        write(descriptor, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
        std::abort();
    lseek(descriptor, 0, SEEK_SET);
    return descriptor;
}

std::string ReadAll(int descriptor) {
    std::string content;
    lseek(descriptor, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = read(descriptor, buffer, sizeof buffer)) > 0;)
        content.append(buffer, static_cast<std::size_t>(n));
    return content;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t chunkSize = 1 + data[0] % 40;
    const bool decrypt = (data[1] & 1) != 0;
    const bool convertText = (data[1] & 2) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string_view key = "580";

    const int input = MemoryFile(text);
    const int output = MemoryFile({});
    bool failed = false;
    try {
        if (decrypt)
            Cli::DecryptStream(input, output, key, convertText, chunkSize);
        else
            Cli::EncryptStream(input, output, key, convertText, chunkSize);
    } catch (const Cli::RunError&) {
        failed = true;
    }
    const std::string streamed = ReadAll(output);
    close(input);
    close(output);

    if (decrypt) {
        std::string hex;
        bool clean = true;
        for (char c : text) {
            if (IsSpace(c)) continue;
            clean = clean && std::isxdigit(static_cast<unsigned char>(c));
            hex += c;
        }
        if (failed != !clean) std::abort();
        if (!clean) return 0;
        const std::string plain = Unit_DESCrypt::DecryptHexToText(hex, key);
        if (streamed != (convertText ? CodePage::Decode(plain) : plain)) std::abort();
    } else {
        if (failed) std::abort();
        const std::string message = convertText ? CodePage::Encode(text) : std::string(text);
        if (streamed != Unit_DESCrypt::EncryptTextToHex(message, key) + "\n") std::abort();
    }
    return 0;
}
