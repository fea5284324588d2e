// What --key-file accepts: a regular file, or a pipe that a writer holds open; a FIFO that nothing
// writes to, a device or a directory is refused at once with the reason, and a key file that others
// may read gets one warning line while the run goes on. "-" is standard input, when the input is
// named.

#include "CliTestSupport.h"
#include "Failures.h"
#include "KeySource.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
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

// --key-file - takes the key from standard input when the message or the cipher text is INPUT,
// and is refused when both would come from there; a terminal there is refused, as it shows what
// is typed.
TEST(CliKeyFile, StandardInputHoldsTheKeyWhenTheInputIsNamed) {
    const ScratchDirectory scratch;
    const std::string hex = TestSupport::OpenSslEncryptTextToHex("hello", Key);
    const std::string message = scratch.Write("message.txt", "hello");
    const std::string cipherText = scratch.Write("message.hex", hex + "\n");
    const std::string bothRefused =
        "quillmere-cli: --key-file - reads the key from standard "
        "input, where the %s comes from too; name it as INPUT\n"
        "Try 'quillmere-cli --help'.\n";
    const auto refusal = [&](const std::string& what) {
        std::string text = bothRefused;
        return text.replace(text.find("%s"), 2, what);
    };
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string standardInput;
        int exitStatus;
        std::string out;
        std::string err;
    } cases[] = {
        {"encrypt INPUT", {"--key-file", "-", "encrypt", message}, Key + "\n", 0, hex + "\n", ""},
        {"decrypt INPUT", {"--key-file", "-", "decrypt", cipherText}, Key, 0, "hello", ""},
        {"raw decrypt INPUT",
         {"--raw", "--key-file", "-", "decrypt", cipherText},
         Key,
         0,
         "hello",
         ""},
        {"an empty key",
         {"--key-file", "-", "encrypt", message},
         " \n",
         1,
         "",
         "quillmere-cli: the key from standard input is empty once blanks are trimmed\n"},
        {"the message from standard input too",
         {"--key-file", "-", "encrypt"},
         Key,
         2,
         "",
         refusal("message")},
        {"the cipher text from INPUT -",
         {"--key-file", "-", "decrypt", "-"},
         Key,
         2,
         "",
         refusal("cipher text")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.arguments, c.standardInput, {});
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }

    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_TRUE(terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0);
    const int typing = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(typing, 0);
    const TemporaryFile out(std::tmpfile());
    const CliRun run =
        RunCliOn({"--key-file", "-", "encrypt", message}, typing, fileno(out.get()), {});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(ContentOf(out.get()), "");
    EXPECT_EQ(run.err,
              "quillmere-cli: --key-file - would read the key from the terminal, which shows it "
              "as it is typed; leave --key-file out to be asked for it without echo\n");
    close(typing);
    close(terminal);
}
