// What --key-file accepts: a regular file, or a pipe that a writer holds open; a FIFO that nothing
// writes to, a device or a directory is refused at once with the reason, and a key file that others
// may read gets one warning line while the run goes on.

#include "CliTestSupport.h"
#include "Failures.h"
#include "KeySource.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string Key = "580";

}  // namespace

TEST(CliKeyFile, WhatIsNoFileOrPipeIsRefusedAtOnce) {
    const ScratchDirectory scratch;
    const std::string fifo = (scratch.Path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string path;
        std::string message;
    } cases[] = {
        {"a FIFO that nothing writes to", fifo,
         "key file '" + fifo + "' is a FIFO that nothing writes to"},
        {"a device", "/dev/zero",
         "key file '/dev/zero' is a device; give a regular file or a pipe"},
        {"a directory", scratch.Path().string(),
         "key file '" + scratch.Path().string() + "' is neither a regular file nor a pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli({"--key-file", c.path, "encrypt"}, "hello", {});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, "quillmere-cli: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliKeyFile, AKeyFileOthersMayReadGetsAWarningAndTheRunGoesOn) {
    const ScratchDirectory scratch;
    const std::string path = scratch.Write("key", Key + "\n");
    const std::string warning = "quillmere-cli: warning: key file '" + path +
                                "' can be read by other users; chmod 600 it\n";
    const struct {
        mode_t mode;
        bool warned;
    } cases[] = {{0600, false}, {0400, false}, {0640, true}, {0604, true}, {0644, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode));
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        const CliRun run = RunCli({"--key-file", path, "encrypt"}, "hello", {});
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.out, TestSupport::OpenSslEncryptTextToHex("hello", Key) + "\n");
        EXPECT_EQ(run.err, c.warned ? warning : "");
    }
}

// A pipe is read to its end, however long its writer takes to write; a pipe whose writer left
// without a word is refused like a FIFO that nothing writes to.
TEST(CliKeyFile, APipeIsReadWhileAWriterHoldsItOpen) {
    for (const int delayMilliseconds : {0, 100}) {
        SCOPED_TRACE(std::to_string(delayMilliseconds) + " ms before the writer writes");
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        std::thread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMilliseconds));
            EXPECT_EQ(write(ends[1], "58", 2), 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMilliseconds));
            EXPECT_EQ(write(ends[1], "0\n", 2), 2);
            close(ends[1]);
        });
        Cli::Options options;
        options.command = Cli::Command::Decrypt;
        options.keyFile = "/proc/self/fd/" + std::to_string(ends[0]);
        EXPECT_EQ(Cli::ObtainKey(options), Unit_DESCrypt::FoldPassword(Key));
        writer.join();
        close(ends[0]);
    }
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[1]);
    Cli::Options options;
    options.command = Cli::Command::Decrypt;
    options.keyFile = "/proc/self/fd/" + std::to_string(ends[0]);
    try {
        Cli::ObtainKey(options);
        ADD_FAILURE() << "accepted";
    } catch (const Cli::RunError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "key file '" + *options.keyFile + "' is a FIFO that nothing writes to");
    }
    close(ends[0]);
}
