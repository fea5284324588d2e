#pragma once
// What the command-line tests share: temporary files for a run's streams, upper-case hex for
// failure messages, and running the built quillmere-cli as a user runs it.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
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

// The bytes in upper-case hex, two digits each, nothing between them.
std::string Hex(std::string_view bytes);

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

// The environment entry that hands the tool its key.
std::string KeyVariable(std::string_view key);
