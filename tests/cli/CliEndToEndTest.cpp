// The built quillmere-cli, run as a user runs it: exit status, key sources, modes, and output
// equal to the cipher core's whole-text functions and to OpenSSL's DES.

#include "CliTestSupport.h"
#include "CodePage.h"
#include "HexStreams.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace std::string_literals;
using TestSupport::Hex;

namespace {

// A private file that holds content for the length of a test.
class KeyFile {
public:
    explicit KeyFile(std::string_view content)
        : path_(std::filesystem::temp_directory_path() /
                ("quillmere-key-" + std::to_string(getpid()) + "-" + std::to_string(Next++))) {
        std::ofstream(path_, std::ios::binary) << content;
        std::filesystem::permissions(
            path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    ~KeyFile() { std::filesystem::remove(path_); }
    std::string Path() const { return path_.string(); }

private:
    static inline int Next = 0;
    std::filesystem::path path_;
};

}  // namespace

// The line a user pipes in: its GBK bytes with CR LF, enciphered under "580" folded by hand.
TEST(CliEndToEnd, EnciphersWhatTheWindowEnciphers) {
    const CliRun run = RunCli({"encrypt"}, "请输入预加密的信息.\n", {KeyVariable("580")});
    const std::string gbk =
        "\xC7\xEB\xCA\xE4\xC8\xEB\xD4\xA4\xBC\xD3\xC3\xDC\xB5\xC4\xD0\xC5\xCF\xA2.\r\n";
    const Unit_DESCrypt::DesKey folded580 = {0x00, 0x35, 0x38, 0x30, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, TestSupport::OpenSslEncryptToHex(gbk, folded580) + "\n");
    EXPECT_EQ(run.out, "849507A90DE448F76562D53CB8E009AE649D13FC90067F42\n");
}

// Text goes in as Windows writes it: Windows' look-alike where it has one, GB18030's character on
// the codes Windows leaves to private use, a leading byte-order mark dropped. Each row's bytes are
// enciphered by OpenSSL under "580" folded by hand, and decrypt gives back what Windows reads.
TEST(CliEndToEnd, TextGoesInAsWindowsWritesIt) {
    const Unit_DESCrypt::DesKey folded580 = {0x00, 0x35, 0x38, 0x30, 0x00, 0x00, 0x00, 0x00};
    const struct {
        const char* name;
        std::string message;
        std::string bytes;
        std::string readBack;
    } cases[] = {
        {"yen, pound and superscript two as Windows' look-alikes", "¥£²",
         "\xA3\xA4\xA1\xEA"
         "2",
         "￥￡2"},
        {"U+2E81 on GB18030's code FE 50", "\u2E81", "\xFE\x50", "\u2E81"},
        {"U+E815 in its GB18030 four-byte code", "\uE815", "\x83\x36\xC9\x34", "\uE815"},
        {"a leading byte-order mark is dropped",
         "\xEF\xBB\xBF"
         "hi",
         "hi", "hi"},
        {"a byte-order mark inside the text stays", "hi\xEF\xBB\xBF", "hi\x84\x31\x95\x33",
         "hi\xEF\xBB\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun encrypted = RunCli({"encrypt"}, c.message, {KeyVariable("580")});
        EXPECT_EQ(encrypted.exitStatus, 0) << encrypted.err;
        EXPECT_EQ(encrypted.out, TestSupport::OpenSslEncryptToHex(c.bytes, folded580) + "\n");
        const CliRun decrypted = RunCli({"decrypt"}, encrypted.out, {KeyVariable("580")});
        EXPECT_EQ(Hex(decrypted.out), Hex(c.readBack));
    }
    // The key goes in the same way: a password with the yen sign folds Windows' bytes A3 A4.
    const Unit_DESCrypt::DesKey foldedYen580 = {0x00, 0xA3, 0xA4, 0x35, 0x38, 0x30, 0x00, 0x00};
    EXPECT_EQ(RunCli({"encrypt"}, "hi", {KeyVariable("¥580")}).out,
              TestSupport::OpenSslEncryptToHex("hi", foldedYen580) + "\n");
}

TEST(CliEndToEnd, ExitStatusTellsSuccessFailureAndUsage) {
    KeyFile keyFile("580\n");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        std::vector<std::string> environment;
        int exitStatus;
        std::string errorPart;
    } cases[] = {
        {"encrypt", {"encrypt"}, "hi", {KeyVariable("580")}, 0, ""},
        {"decrypt", {"decrypt"}, "790FF4FDC9C46511\n", {KeyVariable("580")}, 0, ""},
        {"help", {"--help"}, "", {}, 0, ""},
        {"version", {"--version"}, "", {}, 0, ""},
        {"no command", {}, "", {KeyVariable("580")}, 2, "no command"},
        {"unknown option",
         {"--fast", "encrypt"},
         "",
         {KeyVariable("580")},
         2,
         "unknown option '--fast'"},
        {"key on the command line",
         {"encrypt", "--key=580"},
         "",
         {KeyVariable("580")},
         2,
         "never taken from the command line"},
        {"no key source and no terminal",
         {"encrypt"},
         "hi",
         {},
         2,
         "no key: use --key-file FILE or set QUILLMERE_KEY"},
        {"missing key file",
         {"--key-file", "/nonexistent/key", "encrypt"},
         "hi",
         {},
         1,
         "cannot open key file '/nonexistent/key'"},
        {"bad hex byte",
         {"decrypt"},
         "0123 4567 89AB CDEF 0G",
         {KeyVariable("580")},
         1,
         "byte 21 of the input (0x47 'G')"},
        {"key file and bad hex",
         {"--key-file", keyFile.Path(), "decrypt"},
         "zz",
         {},
         1,
         "byte 0 of the input (0x7A 'z')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.arguments, c.input, c.environment);
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        if (c.errorPart.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
            EXPECT_EQ(run.err.find("580"), std::string::npos) << run.err;
        }
        if (c.exitStatus == 2) {
            EXPECT_NE(run.err.find("Try 'quillmere-cli --help'."), std::string::npos);
        }
    }
}

TEST(CliEndToEnd, HelpDocumentsTheTool) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const CliRun run = RunCli({option}, "", {});
        EXPECT_EQ(run.exitStatus, 0);
        for (const char* part :
             {"Usage: quillmere-cli", "encrypt", "decrypt", "--key-file FILE", "QUILLMERE_KEY",
              "/dev/tty", "--raw", "space, tab, CR, LF, VT and FF", "offset", "code page 936",
              "GB18030", "Exit status", "-o, --output FILE", "INPUT", "--version",
              "wrong key or damaged cipher text", "not binary"}) {
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        }
    }
}

// Every source gives the same folded key for the same key text; the key file comes first, then
// the environment; blanks at both ends are trimmed.
TEST(CliEndToEnd, KeySourcesAndTheirPrecedence) {
    const std::string message = "message for the key sources";
    const std::string under580 = TestSupport::OpenSslEncryptTextToHex(message, "580") + "\n";
    const std::string underOther = TestSupport::OpenSslEncryptTextToHex(message, "other") + "\n";
    KeyFile file580("580");
    KeyFile file580WithLineBreak("580\r\n");
    KeyFile file580WithByteOrderMark(
        "\xEF\xBB\xBF"
        "580\r\n");
    KeyFile fileOther("other");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string expected;
    } cases[] = {
        {"environment", {"encrypt"}, {KeyVariable("580")}, under580},
        {"environment, trimmed", {"encrypt"}, {KeyVariable(" \t580 ")}, under580},
        {"key file", {"--key-file", file580.Path(), "encrypt"}, {}, under580},
        {"key file with a line break",
         {"encrypt", "--key-file=" + file580WithLineBreak.Path()},
         {},
         under580},
        {"key file with a byte-order mark",
         {"--key-file", file580WithByteOrderMark.Path(), "encrypt"},
         {},
         under580},
        {"key file before the environment",
         {"--key-file", file580.Path(), "encrypt"},
         {KeyVariable("other")},
         under580},
        {"another key file",
         {"--key-file", fileOther.Path(), "encrypt"},
         {KeyVariable("580")},
         underOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.arguments, message, c.environment);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out, c.expected);
    }
}

// --raw takes message and key as bytes; without it both are UTF-8 and go through the code page.
TEST(CliEndToEnd, RawModeTakesBytesAsTheyAre) {
    const std::string bytes = "\xFF\xFE\x80 not UTF-8 \xD6\xD0\r\n"s;
    const CliRun raw = RunCli({"--raw", "encrypt"}, bytes, {KeyVariable("\xD6\xD0")});
    EXPECT_EQ(raw.exitStatus, 0) << raw.err;
    EXPECT_EQ(raw.out, TestSupport::OpenSslEncryptTextToHex(bytes, "\xD6\xD0") + "\n");

    // The UTF-8 key 中 passes through the code page as D6 D0.
    const CliRun text = RunCli({"encrypt"}, "中\n", {KeyVariable("中")});
    EXPECT_EQ(text.out, TestSupport::OpenSslEncryptTextToHex("\xD6\xD0\r\n", "\xD6\xD0") + "\n");

    const CliRun back = RunCli({"--raw", "decrypt"}, raw.out, {KeyVariable("\xD6\xD0")});
    EXPECT_EQ(Hex(back.out), Hex(bytes));
    const CliRun backAsText = RunCli({"decrypt"}, text.out, {KeyVariable("中")});
    EXPECT_EQ(backAsText.out, "中\n");
}

TEST(CliEndToEnd, DecryptIgnoresWhiteSpaceAnywhere) {
    const std::string hex = TestSupport::OpenSslEncryptTextToHex("white space test", "580");
    const std::string spread =
        " " + hex.substr(0, 5) + "\r\n" + hex.substr(5, 11) + "\t\v\f" + hex.substr(16) + "\n\n";
    const CliRun run = RunCli({"decrypt"}, spread, {KeyVariable("580")});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "white space test");
}

// Inputs larger than the tool's chunk, with a UTF-8 sequence, a CR LF pair and a hex digit pair
// cut by the chunk edges, give what the whole-text functions give.
TEST(CliEndToEnd, ChunkEdgesLeaveNoTrace) {
    const std::size_t chunk = Cli::DefaultChunkSize;
    std::string message(chunk - 1, 'a');
    message += "\r\n";  // CR ends the first chunk, LF begins the second
    message += std::string(chunk - 3, 'b');
    message += "中";  // two bytes in the second chunk, one in the third
    message += "€😀 end\n";
    const std::string key = "580";

    const CliRun encrypted = RunCli({"encrypt"}, message, {KeyVariable(key)});
    EXPECT_EQ(encrypted.exitStatus, 0) << encrypted.err;
    const std::string expectedHex =
        TestSupport::OpenSslEncryptTextToHex(CodePage::Encode(message), key);
    ASSERT_EQ(encrypted.out.size(), expectedHex.size() + 1);
    EXPECT_TRUE(encrypted.out == expectedHex + "\n") << "the hex differs from EncryptTextToHex";

    // One leading space shifts every digit pair across the chunk edges; line breaks every 64
    // digits put white space there too.
    std::string spread = " ";
    for (std::size_t at = 0; at < expectedHex.size(); at += 64)
        spread += expectedHex.substr(at, 64) + "\r\n";
    const CliRun decrypted = RunCli({"decrypt"}, spread, {KeyVariable(key)});
    EXPECT_EQ(decrypted.exitStatus, 0) << decrypted.err;
    const std::string expectedText =
        CodePage::Decode(TestSupport::OpenSslDecryptHexToText(expectedHex, key));
    EXPECT_TRUE(decrypted.out == expectedText) << "the text differs from DecryptHexToText";
    EXPECT_EQ(decrypted.out.size(), message.size() - 1);  // the CR LF pair came back as LF

    const CliRun rawDecrypted = RunCli({"--raw", "decrypt"}, spread, {KeyVariable(key)});
    EXPECT_TRUE(rawDecrypted.out == TestSupport::OpenSslDecryptHexToText(expectedHex, key));
}

TEST(CliEndToEnd, EmptyMessageGivesOneBlock) {
    const CliRun run = RunCli({"encrypt"}, "", {KeyVariable("580")});
    EXPECT_EQ(run.out, TestSupport::OpenSslEncryptTextToHex("", "580") + "\n");
    EXPECT_EQ(run.out.size(), 17U);
    EXPECT_EQ(RunCli({"decrypt"}, run.out, {KeyVariable("580")}).out, "");
}
