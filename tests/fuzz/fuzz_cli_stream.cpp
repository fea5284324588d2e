// quillmere-cli's streams against the whole-text functions: whatever the chunk size and wherever
// hex pairs, white space, UTF-8 sequences or CR LF pairs fall across chunk edges, a run that
// succeeds writes what EncryptTextToHex and DecryptHexToText (with the codec, and a leading
// byte-order mark of a text or of cipher text dropped) give for the whole, and a run fails exactly
// when the input is what the tool must refuse: a message holding a zero byte or, as text, not
// UTF-8 or holding a control character; cipher text holding a byte that is neither digit nor
// white space, or whose digits make no whole blocks.
//
// Input layout: byte 0 picks the chunk size; byte 1 the mode (bit 0 decrypt, bit 1 text rather
// than raw bytes, bit 2 from a pipe rather than a regular file, bit 3 a worker thread rather
// than none); then the text. Everything stays in memory: a file in memory, a pipe.

#include "CodePage.h"
#include "Failures.h"
#include "HexStreams.h"
#include "MemoryFile.h"
#include "Oracle.h"
#include "TextCipher.h"
#include "Unit_DESCrypt.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The read end of a pipe that holds content and whose write end is closed: the streams read a
// pipe in order on the calling thread. Content must fit the pipe's buffer.
int PipeHolding(std::string_view content) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) std::abort();
    if (!content.empty() &&
        write(ends[1], content.data(), content.size()) != static_cast<ssize_t>(content.size()))
        std::abort();
    close(ends[1]);
    return ends[0];
}

// What a pipe takes without a reader.
constexpr std::size_t PipeCapacity = 1 << 16;

ORACLE bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Whether well-formed UTF-8 holds a control character that decrypt refuses: C0 but tab, LF and
// CR, DEL, or C1 (U+0080 to U+009F, which UTF-8 writes as C2 80 to C2 9F).
ORACLE bool HoldsControls(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0x7F || (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r'))
            return true;
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return true;
    }
    return false;
}

// Well-formed UTF-8, by decoding each sequence to its code point and checking its range.
ORACLE bool IsWellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        std::uint32_t point = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                length = 2;
                point = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                length = 3;
                point = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                length = 4;
                point = lead & 0x07;
            } else
                return false;
            if (i + length > text.size()) return false;
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) return false;
                point = point << 6 | (next & 0x3F);
            }
            const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
                return false;
        }
        i += length;
    }
    return true;
}

// The digits of cipher text with its blanks left out; nothing when a byte is neither.
ORACLE std::optional<std::string> DigitsAmongBlanks(std::string_view text) {
    std::string digits(text.size(), '\0');
    std::size_t count = 0;
    for (const char c : text) {
        if (IsSpace(c)) continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        digits[count++] = c;
    }
    digits.resize(count);
    return digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t chunkSize = 1 + data[0] % 40;
    const bool decrypt = (data[1] & 1) != 0;
    const bool convertText = (data[1] & 2) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string_view key = "580";

    static const MemoryFile inputFile;
    static const MemoryFile output;
    const bool fromPipe = (data[1] & 4) != 0 && text.size() <= PipeCapacity;
    const std::size_t workers = (data[1] & 8) != 0 ? 1 : 0;
    const int input = fromPipe ? PipeHolding(text) : inputFile.Fill(text);
    const int written = output.Fill({});
    bool failed = false;
    try {
        if (decrypt)
            Cli::DecryptStream(input, written, Unit_DESCrypt::FoldPassword(key),
                               convertText ? Cli::Encoding::Text : Cli::Encoding::CodePage,
                               chunkSize, workers);
        else
            Cli::EncryptStream(input, written, Unit_DESCrypt::FoldPassword(key),
                               convertText ? Cli::Encoding::Text : Cli::Encoding::CodePage,
                               chunkSize, workers);
    } catch (const Cli::RunError&) {
        failed = true;
    }
    if (fromPipe) close(input);
    const std::string streamed = output.Content();

    if (decrypt) {
        // A leading byte-order mark counts as white space.
        const std::optional<std::string> hex =
            DigitsAmongBlanks(CodePage::WithoutByteOrderMark(text));
        const bool wholeBlocks = hex && !hex->empty() && hex->size() % 16 == 0;
        if (!wholeBlocks) {
            if (!failed) std::abort();
            return 0;
        }
        // Clean whole blocks may still fail the checks on the deciphered text; a success must
        // give what the whole-text function gives.
        if (failed) return 0;
        const std::string plain = Unit_DESCrypt::DecryptHexToText(*hex, key);
        if (streamed != (convertText ? CodePage::Decode(plain) : plain)) std::abort();
    } else {
        const bool refused = text.find('\0') != std::string_view::npos ||
                             (convertText && (!IsWellFormedUtf8(text) || HoldsControls(text)));
        if (failed != refused) std::abort();
        if (refused) return 0;
        // As text, a leading byte-order mark is no part of the message.
        const std::string message = convertText
                                        ? CodePage::Encode(CodePage::WithoutByteOrderMark(text))
                                        : std::string(text);
        if (streamed != Unit_DESCrypt::EncryptTextToHex(message, key) + "\n") std::abort();
    }
    return 0;
}
