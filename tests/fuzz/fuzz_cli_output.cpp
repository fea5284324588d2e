// quillmere-cli's -o through a directory of this target's own: whatever the destination is (a new
// file, a file of ours, a symbolic link to one or to nothing, a FIFO, a directory, a name too long)
// and whatever the run's input, a run that fails leaves the destination as it was and a run that
// succeeds leaves exactly the result there, links still links; either way nothing else is left
// in the directories. The result must equal what the same stream writes into memory.
//
// Input layout: byte 0 picks the destination (its value modulo 7) and, with bit 3, a named
// temporary file rather than an unnamed one; bit 4 deciphers, bit 5 converts text; byte 1 picks
// the chunk size; then the input.

#include "Failures.h"
#include "HexStreams.h"
#include "MemoryFile.h"
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

enum Destination { NewFile, OwnFile, LinkToFile, DanglingLink, Fifo, Directory, NameTooLong };
constexpr int DestinationCount = 7;

const std::string Before = "as it was";
constexpr mode_t OwnMode = 0640;

std::string ContentOf(const fs::path& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return "(missing)";
    std::string content;
    char buffer[4096];
    for (ssize_t n; (n = read(file, buffer, sizeof buffer)) > 0;)
        content.append(buffer, static_cast<std::size_t>(n));
    close(file);
    return content;
}

// Runs the stream from input into output; false when the run failed.
bool Stream(int input, int output, bool decrypt, bool convertText, std::size_t chunkSize) {
    const Cli::Encoding encoding = convertText ? Cli::Encoding::Text : Cli::Encoding::CodePage;
    const Cli::DesKey key = ExchangeFormat::KeyOf("580", encoding);
    try {
        if (decrypt) {
            Cli::DecryptStream(input, output, key, encoding, chunkSize, 0);
        } else {
            Cli::EncryptStream(input, output, key, encoding, chunkSize, 0);
        }
        return true;
    } catch (const Cli::RunError&) {
        return false;
    }
}

// The target's own directory, gone at the end of the run. In memory where there is room
// (/dev/shm), since every successful run flushes its result to disk.
class ScratchDirectory {
public:
    ScratchDirectory() {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "fuzz-output-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// How many names the directory holds.
std::size_t NameCount(const fs::path& directory) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto destination = static_cast<Destination>(data[0] % DestinationCount);
    const auto temporary = (data[0] & 8) != 0 ? Cli::OutputFile::Temporary::Named
                                              : Cli::OutputFile::Temporary::Unnamed;
    const bool decrypt = (data[0] & 16) != 0;
    const bool convertText = (data[0] & 32) != 0;
    const std::size_t chunkSize = 1 + data[1] % 40;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    static const ScratchDirectory scratch;
    const fs::path& root = scratch.Path();
    static const MemoryFile input;
    static const MemoryFile memory;
    const fs::path elsewhere = root / "elsewhere";
    fs::remove_all(root / "out");
    fs::remove_all(elsewhere);
    fs::create_directory(elsewhere);
    fs::path target = root / "out";  // the file the result must reach
    std::string named = "out";
    switch (destination) {
    case OwnFile:
    case LinkToFile: {
        if (destination == LinkToFile) {
            target = elsewhere / "target";
            fs::create_symlink("elsewhere/target", root / "out");
        }
        const int file = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, OwnMode);
        if (file < 0 || write(file, Before.data(), Before.size()) != 9 ||
            fchmod(file, OwnMode) != 0)
            std::abort();
        close(file);
        break;
    }
    case DanglingLink:
        target = elsewhere / "made";
        fs::create_symlink("elsewhere/made", root / "out");
        break;
    case Fifo:
        if (mkfifo((root / "out").c_str(), 0600) != 0) std::abort();
        break;
    case Directory: fs::create_directory(root / "out"); break;
    case NameTooLong: named = std::string(256, 'n'); break;
    case NewFile: break;
    }
    const bool existed = destination == OwnFile || destination == LinkToFile;
    const std::size_t namesBefore = NameCount(root) + NameCount(elsewhere);

    const bool streams = Stream(input.Fill(text), memory.Fill({}), decrypt, convertText, chunkSize);
    const std::string expected = memory.Content();

    std::optional<Cli::OutputFile> output;
    bool succeeded = false;
    try {
        output.emplace((root / named).string(), temporary);
        succeeded = Stream(input.Fill(text), output->Descriptor(), decrypt, convertText, chunkSize);
        if (succeeded) output->Commit();
    } catch (const Cli::RunError&) {
        succeeded = false;
    }
    output.reset();

    const bool refused =
        destination == Fifo || destination == Directory || destination == NameTooLong;
    if (refused && succeeded) std::abort();
    if (!refused && succeeded != streams) std::abort();
    const std::size_t namesAfter = NameCount(root) + NameCount(elsewhere);
    const bool madeOne = succeeded && !existed;
    if (namesAfter != namesBefore + (madeOne ? 1 : 0)) std::abort();
    if (destination == LinkToFile || destination == DanglingLink) {
        if (!fs::is_symlink(root / "out")) std::abort();
    }
    if (refused) return 0;
    if (!succeeded) {
        if (ContentOf(target) != (existed ? Before : "(missing)")) std::abort();
        return 0;
    }
    struct stat status {};
    if (stat(target.c_str(), &status) != 0) std::abort();
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = existed ? OwnMode & ~mask & 0666 : 0666 & ~mask;
    if ((status.st_mode & 07777) != mode || ContentOf(target) != expected) std::abort();
    return 0;
}
