#pragma once
// What the command-line tests share: temporary files for a run's streams and running the built
// quillmere-cli as a user runs it.

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// A file from std::tmpfile, gone when closed.
using TemporaryFile = std::unique_ptr<std::FILE, FileCloser>;

// A temporary file that holds content, read from its start.
TemporaryFile FileHolding(std::string_view content);

// All the file holds, read from its start.
std::string ContentOf(std::FILE* file);

// Where a stream's input comes from: a regular file, whose chunks the streams read side by side
// on their workers, or a pipe, which they read in order on the calling thread.
enum class Source { File, Pipe };

const char* NameOf(Source source);

// A descriptor that reads content from its start: a temporary file, or a pipe that a thread of
// its own writes content into and then closes.
class InputHolding {
public:
    InputHolding(Source source, std::string content);
    ~InputHolding();  // closes the read end, which ends a writer the reader left blocked
    InputHolding(const InputHolding&) = delete;
    InputHolding& operator=(const InputHolding&) = delete;

    int Descriptor() const { return descriptor_; }

private:
    TemporaryFile file_;
    int descriptor_ = -1;
    std::thread writer_;
};

struct CliRun {
    int exitStatus;  // or 128 + the signal that ended it
    std::string out;
    std::string err;
    bool coreDumped = false;  // the signal that ended it wrote a core file
};

// Runs the built tool on input, in a session of its own and with exactly the environment given
// ("NAME=value" entries). Without a terminal the tool has none, so it cannot prompt; with the
// path of one, that terminal becomes its controlling terminal.
CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input,
              const std::vector<std::string>& environment, const std::string& terminal = {});

// Runs the built tool as RunCli does, with the descriptors input and output as its standard input
// and output: what it writes there is the caller's to read, and the result's out stays empty.
CliRun RunCliOn(const std::vector<std::string>& arguments, int input, int output,
                const std::vector<std::string>& environment);

// The built tool started on the descriptor input and left to run: the test acts on it while it
// runs (signals it, watches its files) and then waits for its end.
class RunningCli {
public:
    RunningCli(const std::vector<std::string>& arguments, int input,
               const std::vector<std::string>& environment);
    ~RunningCli();  // kills the tool if it still runs
    RunningCli(const RunningCli&) = delete;
    RunningCli& operator=(const RunningCli&) = delete;

    pid_t Pid() const { return pid_; }
    // The paths through /proc of the files the tool holds open in directory, unnamed ones included.
    std::vector<std::string> FilesOpenIn(const std::filesystem::path& directory) const;
    CliRun Wait();

private:
    TemporaryFile out_;
    TemporaryFile err_;
    pid_t pid_ = -1;
};

// A directory of its own for a test's files, removed with all it holds.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    const std::filesystem::path& Path() const { return path_; }
    std::string Write(const std::string& name, std::string_view content) const;
    // The file's content, or "(missing)".
    std::string Read(const std::string& name) const;
    // The names in the directory, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

// The environment entry that hands the tool its key.
std::string KeyVariable(std::string_view key);
