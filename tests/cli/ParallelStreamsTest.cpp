// The ordered pipeline on its own, and the cipher streams on worker threads against the same
// streams on the calling thread and against the cipher core's whole-text functions, at sizes that
// put every kind of edge (a slot's end, a block, a digit pair, white space) across a chunk's end.

#include "CliTestSupport.h"
#include "CodePage.h"
#include "ExchangeFormat.h"
#include "FailingReads.h"
#include "Failures.h"
#include "FileDescriptorIo.h"
#include "HexStreams.h"
#include "OrderedPipeline.h"
#include "Refusals.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::string_literals;
using TestSupport::Hex;

namespace {

enum class Direction { Encrypt, Decrypt };

struct StreamResult {
    std::string output;
    std::string error;  // what a RunError said, if the stream failed
};

StreamResult RunStream(Source source, Direction direction, std::string input, std::string_view key,
                       bool convertText, std::size_t chunkSize, std::size_t workerCount) {
    const InputHolding in(source, std::move(input));
    const TemporaryFile out(std::tmpfile());
    StreamResult result;
    try {
        if (direction == Direction::Encrypt) {
            Cli::EncryptStream(in.Descriptor(), fileno(out.get()), Unit_DESCrypt::FoldPassword(key),
                               convertText ? Cli::Encoding::Text : Cli::Encoding::CodePage,
                               chunkSize, workerCount);
        } else {
            Cli::DecryptStream(in.Descriptor(), fileno(out.get()), Unit_DESCrypt::FoldPassword(key),
                               convertText ? Cli::Encoding::Text : Cli::Encoding::CodePage,
                               chunkSize, workerCount);
        }
    } catch (const Cli::RunError& error) {
        result.error = error.what();
    }
    result.output = ContentOf(out.get());
    return result;
}

// Bytes 1..255, no zero byte, which the streams refuse in a message.
std::string RandomMessage(std::size_t size, TestSupport::Generator& generator) {
    std::string message(size, '\0');
    for (char& byte : message) byte = static_cast<char>(1 + generator() % 255);
    return message;
}

// The UTF-8 text of random code-page bytes, without the control characters that encrypt refuses
// as text.
std::string TextWithoutControlCharacters(const std::string& codePage) {
    const std::string text = CodePage::Decode(codePage);
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c0 = byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
        const bool c1 =
            byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c1) ++i;
        if (!c0 && !c1 && byte != 0x7F) kept += text[i];
    }
    return kept;
}

// Message sizes around the ends of chunks of chunkSize bytes.
std::vector<std::size_t> SizesAround(std::size_t chunkSize) {
    return {0,
            1,
            7,
            8,
            9,
            chunkSize - 1,
            chunkSize,
            chunkSize + 1,
            3 * chunkSize + 5,
            8 * chunkSize + 8};
}

const std::size_t ChunkSizes[] = {16, 24, 40, 64};
const std::size_t WorkerCounts[] = {0, 1, 2, 3};
const Source Sources[] = {Source::File, Source::Pipe};

// Runs a raw stream from every source on every worker count, each under a trace that names them,
// and hands each result to check.
template <class Check>
void RunFromEverySource(const std::string& name, Direction direction, const std::string& input,
                        std::string_view key, std::size_t chunkSize, Check check) {
    for (const Source source : Sources) {
        for (const std::size_t workers : WorkerCounts) {
            SCOPED_TRACE(name + " from a " + NameOf(source) + ", " + std::to_string(workers) +
                         " workers");
            check(RunStream(source, direction, input, key, false, chunkSize, workers));
        }
    }
}

}  // namespace

TEST(OrderedPipeline, TakesResultsInTheOrderChunksWereMade) {
    auto generator = TestSupport::SeededGenerator("TakesResultsInOrder");
    for (const std::size_t workers : {0u, 1u, 2u, 4u}) {
        for (const std::size_t slotCount : {1u, 2u, 3u, 7u}) {
            SCOPED_TRACE(std::to_string(workers) + " workers, " + std::to_string(slotCount) +
                         " slots");
            // Each slot holds a chunk number; the transform does an uneven amount of work so
            // that chunks finish out of order, then stores the number's square.
            std::vector<std::uint64_t> number(slotCount), square(slotCount), work(slotCount);
            const auto transform = [&](std::size_t slot) {
                volatile std::uint64_t spin = 0;
                for (std::uint64_t i = 0; i < work[slot]; ++i) spin = spin + i;
                square[slot] = number[slot] * number[slot];
            };
            std::vector<std::uint64_t> taken;
            const auto take = [&](std::size_t slot) { taken.push_back(square[slot]); };
            Cli::OrderedPipeline pipeline(slotCount, workers, transform);
            for (std::uint64_t chunk = 0; chunk < 200; ++chunk) {
                const std::size_t slot = pipeline.NextSlot(take);
                number[slot] = chunk;
                work[slot] = generator() % 20000;
                pipeline.Submit();
            }
            pipeline.Drain(take);
            ASSERT_EQ(taken.size(), 200u);
            for (std::uint64_t chunk = 0; chunk < 200; ++chunk) {
                ASSERT_EQ(taken[chunk], chunk * chunk);
            }
        }
    }
}

TEST(OrderedPipeline, StartsThreadsOnlyForASecondChunk) {
    std::vector<int> data(4);
    const auto transform = [&](std::size_t slot) { data[slot] += 1; };
    const auto take = [](std::size_t) {};

    Cli::OrderedPipeline single(4, 3, transform);
    single.NextSlot(take);
    single.Submit();
    single.Drain(take);
    EXPECT_EQ(single.StartedWorkers(), 0u);
    EXPECT_EQ(data[0], 1) << "the one chunk was transformed on the calling thread";

    Cli::OrderedPipeline two(4, 3, transform);
    for (int chunk = 0; chunk < 2; ++chunk) {
        two.NextSlot(take);
        two.Submit();
    }
    two.Drain(take);
    EXPECT_EQ(two.StartedWorkers(), 3u);
    EXPECT_EQ(data[0], 2);
    EXPECT_EQ(data[1], 1);
}

// Runs chunks through a pipeline of workerCount workers, enough to start them.
void RunPipeline(std::size_t workerCount) {
    std::vector<int> data(workerCount + 2);
    Cli::OrderedPipeline pipeline(data.size(), workerCount,
                                  [&](std::size_t slot) { data[slot] += 1; });
    const auto take = [](std::size_t) {};
    for (std::size_t chunk = 0; chunk < 3 * data.size(); ++chunk) {
        pipeline.NextSlot(take);
        pipeline.Submit();
    }
    pipeline.Drain(take);
    ASSERT_EQ(pipeline.StartedWorkers(), workerCount);
}

std::size_t ThreadsOfThisProcess() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& thread :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

TEST(OrderedPipeline, LaterPipelinesRunOnTheThreadsOfEarlierOnes) {
    RunPipeline(4);
    const std::size_t threads = ThreadsOfThisProcess();
    for (int run = 0; run < 50; ++run) RunPipeline(run % 2 == 0 ? 4 : 2);
    EXPECT_EQ(ThreadsOfThisProcess(), threads);

    // A child of fork() has none of those threads, and starts its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);  // rather than wait for ever on a thread that is not there
        RunPipeline(4);
        _exit(ThreadsOfThisProcess() == 5 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(OrderedPipeline, TheCallerTransformsQueuedChunksWhileTheOldestIsBusy) {
    // The worker's chunk 0 can only finish once chunk 1 is transformed, and the worker is busy
    // with chunk 0: so chunk 1 must be transformed by the calling thread, waiting for chunk 0.
    std::mutex mutex;
    std::condition_variable changed;
    bool firstStarted = false, secondDone = false;
    std::thread::id secondThread;
    const auto transform = [&](std::size_t slot) {
        std::unique_lock lock(mutex);
        if (slot == 0) {
            firstStarted = true;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return secondDone; });
        } else {
            secondThread = std::this_thread::get_id();
            secondDone = true;
            changed.notify_all();
        }
    };
    const auto take = [](std::size_t) {};
    Cli::OrderedPipeline pipeline(3, 1, transform);
    for (int chunk = 0; chunk < 2; ++chunk) {
        pipeline.NextSlot(take);
        pipeline.Submit();
    }
    {
        // Only the worker transforms before Drain, so chunk 0 is the worker's.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return firstStarted; }));
    }
    pipeline.Drain(take);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(secondThread, std::this_thread::get_id());
}

TEST(OrderedPipeline, AFailingTakeStopsThePipeline) {
    std::vector<int> data(3);
    Cli::OrderedPipeline pipeline(3, 2, [&](std::size_t slot) { data[slot] = 1; });
    int takenBeforeFailure = 0;
    const auto take = [&](std::size_t) {
        if (takenBeforeFailure == 2) throw std::runtime_error("write failed");
        ++takenBeforeFailure;
    };
    EXPECT_THROW(
        {
            for (int chunk = 0; chunk < 50; ++chunk) {
                pipeline.NextSlot(take);
                pipeline.Submit();
            }
            pipeline.Drain(take);
        },
        std::runtime_error);
    EXPECT_EQ(takenBeforeFailure, 2);
    // The destructor now stops the workers, with chunks still in flight.
}

TEST(ParallelStreams, EncryptOnWorkersEqualsTheCallingThreadAndTheWholeText) {
    auto generator = TestSupport::SeededGenerator("EncryptOnWorkers");
    const std::string key = "580";
    for (const std::size_t chunkSize : ChunkSizes) {
        for (const std::size_t size : SizesAround(chunkSize)) {
            const std::string message = RandomMessage(size, generator);
            const std::string expected = TestSupport::OpenSslEncryptTextToHex(message, key) + "\n";
            const std::string text = TextWithoutControlCharacters(message);  // with line breaks
            const std::string textHex =
                TestSupport::OpenSslEncryptTextToHex(CodePage::Encode(text), key) + "\n";
            for (const Source source : Sources) {
                for (const std::size_t workers : WorkerCounts) {
                    SCOPED_TRACE(std::string(NameOf(source)) + ", chunk " +
                                 std::to_string(chunkSize) + ", message " + std::to_string(size) +
                                 " bytes, " + std::to_string(workers) + " workers");
                    const StreamResult raw = RunStream(source, Direction::Encrypt, message, key,
                                                       false, chunkSize, workers);
                    ASSERT_EQ(raw.error, "");
                    ASSERT_EQ(raw.output, expected);
                    const StreamResult converted =
                        RunStream(source, Direction::Encrypt, text, key, true, chunkSize, workers);
                    ASSERT_EQ(converted.error, "");
                    ASSERT_EQ(converted.output, textHex);
                }
            }
        }
    }
}

// Text is cut into pieces where the encoder begins a unit, and each piece is encoded on its own:
// every kind of unit and fault, put at every place around the first two chunk ends, must give the
// whole text's cipher text, or the refusal of the whole text's first fault.
struct TextSample {
    const char* name;
    std::string utf8;
};
const TextSample TextSamples[] = {
    {"ASCII", "ab"},
    {"two-byte GBK, three in UTF-8", "中文"},
    {"two-byte GBK, two in UTF-8", "\xC3\xA9"},                // é
    {"four-byte GB18030, three in UTF-8", "\xE3\x90\x80"},     // U+3400
    {"four-byte GB18030, four in UTF-8", "\xF0\x9F\x98\x80"},  // U+1F600
    {"the euro sign, one byte", "\xE2\x82\xAC"},
    {"CR LF", "\r\n"},
    {"LF", "\n"},
    {"CR alone", "\rx"},
    {"byte-order mark", "\xEF\xBB\xBF"},
    {"a byte that is no UTF-8", "\xFF"},
    {"a sequence cut short", "\xE4\xB8"},
    {"stray continuation bytes", "\x80\x80\x80\x80\x80"},
    {"a surrogate", "\xED\xA0\x80"},
    {"a zero byte", "a\0b"s},
    {"a C0 control character", "\x01"},
    {"DEL", "\x7F"},
    {"a C1 control character", "\xC2\x85"},
};

// What the stream must say of message: its whole cipher text, or the refusal of its first fault.
StreamResult WholeTextResult(const std::string& message, std::string_view key) {
    StreamResult result;
    try {
        Cli::RefuseFaults(ExchangeFormat::FaultsOfMessage(message, ExchangeFormat::Encoding::Text));
        result.output = ExchangeFormat::EncryptMessage(
                            message, ExchangeFormat::KeyOf(key, ExchangeFormat::Encoding::CodePage),
                            ExchangeFormat::Encoding::Text) +
                        "\n";
    } catch (const Cli::RunError& error) {
        result.error = error.what();
    }
    return result;
}

TEST(ParallelStreams, TextCutAtEveryKindOfUnitEncryptsAsTheWhole) {
    const std::string key = "580";
    for (const std::size_t chunkSize : {8u, 13u}) {
        for (const TextSample& sample : TextSamples) {
            for (std::size_t place = 0; place <= 2 * chunkSize + 4; ++place) {
                // The sample twice, so that one of each pair may fall into a later piece.
                const std::string message = std::string(place, 'x') + sample.utf8 + "y" +
                                            sample.utf8 + std::string(chunkSize, 'z');
                const StreamResult expected = WholeTextResult(message, key);
                for (const Source source : Sources) {
                    for (const std::size_t workers : {0u, 3u}) {
                        SCOPED_TRACE(std::string(sample.name) + " at " + std::to_string(place) +
                                     ", chunk " + std::to_string(chunkSize) + ", from a " +
                                     NameOf(source) + ", " + std::to_string(workers) + " workers");
                        const StreamResult result = RunStream(source, Direction::Encrypt, message,
                                                              key, true, chunkSize, workers);
                        ASSERT_EQ(result.error, expected.error);
                        if (expected.error.empty()) {
                            ASSERT_EQ(result.output, expected.output);
                        }
                    }
                }
            }
        }
    }
}

TEST(ParallelStreams, TextOfMixedUnitsEncryptsAsTheWholeAtAnyChunkSize) {
    auto generator = TestSupport::SeededGenerator("TextOfMixedUnits");
    const std::string key = "580";
    for (int round = 0; round < 200; ++round) {
        std::string message;
        for (std::size_t units = generator() % 60; units > 0; --units)
            message += TextSamples[generator() % std::size(TextSamples)].utf8;
        const std::size_t chunkSize = 1 + generator() % 24;
        const StreamResult expected = WholeTextResult(message, key);
        for (const Source source : Sources) {
            SCOPED_TRACE("round " + std::to_string(round) + ", chunk " + std::to_string(chunkSize) +
                         ", from a " + NameOf(source) + ": " + Hex(message));
            const StreamResult result =
                RunStream(source, Direction::Encrypt, message, key, true, chunkSize, 2);
            ASSERT_EQ(result.error, expected.error);
            if (expected.error.empty()) {
                ASSERT_EQ(result.output, expected.output);
            }
        }
    }
}

TEST(ParallelStreams, DecryptOnWorkersEqualsTheCallingThreadAndTheWholeText) {
    auto generator = TestSupport::SeededGenerator("DecryptOnWorkers");
    const std::string key = "580";
    for (const std::size_t chunkSize : ChunkSizes) {
        for (const std::size_t size : SizesAround(chunkSize)) {
            if (size == 0) continue;  // the empty message has its own hex of one zero block
            const std::string message = RandomMessage(size, generator);
            const std::string hex = TestSupport::OpenSslEncryptTextToHex(message, key);
            // White space now and then, so that slots are cut inside runs of digits and blanks.
            std::string spread;
            for (const char digit : hex) {
                if (generator() % 7 == 0) spread += " \t\r\n\v\f"[generator() % 6];
                spread += digit;
            }
            const struct {
                const char* name;
                std::string input;
            } inputs[] = {
                {"clean hex", hex}, {"hex and LF", hex + "\n"}, {"hex with white space", spread}};
            for (const auto& input : inputs) {
                for (const Source source : Sources) {
                    for (const std::size_t workers : WorkerCounts) {
                        SCOPED_TRACE(std::string(input.name) + " from a " + NameOf(source) +
                                     ", chunk " + std::to_string(chunkSize) + ", message " +
                                     std::to_string(size) + " bytes, " + std::to_string(workers) +
                                     " workers");
                        const StreamResult raw = RunStream(source, Direction::Decrypt, input.input,
                                                           key, false, chunkSize, workers);
                        ASSERT_EQ(raw.error, "");
                        ASSERT_EQ(Hex(raw.output), Hex(message));
                    }
                }
            }
        }
    }
}

// Deciphered text is converted on the workers between places where a code-page decoder can be
// cut, and joined around them on the calling thread: every kind of code and fault at every place
// around the first chunk ends must give what one assembler, fed the whole in order, gives.
struct CodePageSample {
    const char* name;
    std::string bytes;
};
const CodePageSample CodePageSamples[] = {
    {"ASCII", "ab"},
    {"a blank and a question mark, where a cut may fall", " ?"},
    {"a two-byte code", "\xD6\xD0"},
    {"a two-byte code whose trail byte is ASCII", "\x81\x40"},
    {"a four-byte code", "\x94\x39\xFC\x36"},
    {"a four-byte code around a blank", " \x94\x39\xFC\x36 "},
    {"the euro sign and byte FF", "\x80\xFF"},
    {"CR LF", "\r\n"},
    {"CR alone", "\rx"},
    {"a lead byte before a blank", "\x81 "},
    {"a lead byte before a digit", "\x81\x30 "},
    {"a control byte", "\x01"},
    {"DEL", "\x7F"},
    {"a C1 control in four bytes", "\x81\x30\x81\x30"},
    {"a zero byte, then more text", "a\0b"s},
};

// What the command line writes and says for hex, the whole deciphered text fed to one assembler.
StreamResult WholeDecryptResult(const std::string& hex, std::string_view key) {
    const Unit_DESCrypt::DesKey desKey = Unit_DESCrypt::FoldPassword(key);
    ExchangeFormat::CipherTextReader reader;
    std::vector<std::uint8_t> bytes(ExchangeFormat::CipherTextReader::MaxOutputSize(hex.size()));
    std::size_t count = reader.Feed(hex, bytes.data());
    count += reader.Finish(bytes.data() + count);
    bytes.resize(count);
    ExchangeFormat::DecipherBlocks(desKey, bytes);
    ExchangeFormat::MessageAssembler assembler(ExchangeFormat::Encoding::Text);
    StreamResult result;
    assembler.Feed(bytes, result.output, true);
    const ExchangeFormat::Verdict verdict =
        assembler.Finish(reader.Digits(), reader.FirstBadByte(), result.output, true);
    try {
        Cli::RefuseUnlessWhole(verdict);
    } catch (const Cli::RunError& error) {
        result.error = error.what();
    }
    return result;
}

TEST(ParallelStreams, TextCutAtEveryKindOfCodeDecryptsAsTheWhole) {
    const std::string key = "580";
    const Unit_DESCrypt::DesKey desKey = Unit_DESCrypt::FoldPassword(key);
    for (const std::size_t chunkSize : {32u, 48u}) {
        const std::size_t chunkBytes = chunkSize / 2;
        for (const CodePageSample& sample : CodePageSamples) {
            for (std::size_t place = 0; place <= 2 * chunkBytes + 4; ++place) {
                const std::string message = std::string(place, 'x') + sample.bytes + "y" +
                                            sample.bytes + std::string(chunkBytes, 'z');
                const std::string hex = ExchangeFormat::EncryptMessage(
                    message, desKey, ExchangeFormat::Encoding::CodePage);
                const StreamResult expected = WholeDecryptResult(hex, key);
                for (const Source source : Sources) {
                    for (const std::size_t workers : {0u, 3u}) {
                        SCOPED_TRACE(std::string(sample.name) + " at " + std::to_string(place) +
                                     ", chunk " + std::to_string(chunkSize) + ", from a " +
                                     NameOf(source) + ", " + std::to_string(workers) + " workers");
                        const StreamResult result = RunStream(source, Direction::Decrypt, hex, key,
                                                              true, chunkSize, workers);
                        ASSERT_EQ(result.error, expected.error);
                        ASSERT_EQ(result.output, expected.output);
                    }
                }
            }
        }
    }
}

TEST(ParallelStreams, TheEndOfTheTextAndFailuresCrossSlots) {
    const std::string key = "k";
    const std::size_t chunkSize = 32;
    const std::string hex = TestSupport::OpenSslEncryptTextToHex(std::string(200, 'a'), key);
    // Zero fill is what the text's end leaves; anything else after a zero byte is damage, here
    // from byte 48 on, where a slot of 32 digits begins.
    const std::string endsEarly =
        TestSupport::OpenSslEncryptTextToHex("ab\0"s + std::string(150, '\0'), key);
    const std::string endsThenData = TestSupport::OpenSslEncryptTextToHex(
        "ab\0"s + std::string(45, '\0') + std::string(20, 'z'), key);
    const std::string wrongKey = "wrong key or damaged cipher text ";
    const struct {
        const char* name;
        Direction direction;
        std::string input;
        std::string output;
        std::string error;
    } cases[] = {
        {"text ends, zero blocks in later slots", Direction::Decrypt, endsEarly, "ab", ""},
        {"text ends, data in a later slot", Direction::Decrypt, endsThenData, "ab",
         wrongKey + "(bytes follow the end of the text)"},
        {"bad byte in a later slot", Direction::Decrypt, hex.substr(0, 150) + "G" + hex.substr(150),
         "", "byte 150 of the input (0x47 'G') is neither a hex digit nor white space"},
        {"bad byte among the digits a slot carries", Direction::Decrypt,
         hex.substr(0, 40) + "\x01" + hex.substr(40), "",
         "byte 40 of the input (0x01) is neither a hex digit nor white space"},
        {"bad byte after white space at a slot's end", Direction::Decrypt,
         hex.substr(0, 20) + std::string(20, ' ') + "x" + hex.substr(20), "",
         "byte 40 of the input (0x78 'x') is neither a hex digit nor white space"},
        {"digits lost from the end", Direction::Decrypt, hex.substr(0, hex.size() - 3), "",
         wrongKey + "(its digit count is no multiple of 16)"},
        {"only white space", Direction::Decrypt, std::string(100, '\n'), "",
         "the input holds no cipher text"},
        {"zero byte in a later slot", Direction::Encrypt, std::string(100, 'a') + "\0b"s,
         std::string(),
         "byte 100 of the message is a zero byte: the format carries text, not "
         "binary files, and would end the message there"},
    };
    for (const auto& c : cases) {
        RunFromEverySource(c.name, c.direction, c.input, key, chunkSize,
                           [&](const StreamResult& result) {
                               EXPECT_EQ(result.error, c.error);
                               // What a failing run wrote before it failed is incomplete, and
                               // not compared.
                               if (c.error.empty() || c.direction == Direction::Decrypt) {
                                   EXPECT_EQ(result.output.substr(0, c.output.size()), c.output);
                               }
                           });
    }
}

// Each chunk of a file is read on a worker, which learns where its first whole block begins
// from the digits of the chunks before it and reads on past its end for the digits that finish
// its last block. Chunks of 16 bytes here, so that a block's digits spread over many chunks and
// some chunks hold no digit at all.
TEST(ParallelStreams, FileChunksFindWhereTheirBlocksBegin) {
    const std::string key = "k";
    const std::string message = "a message of a few blocks, read from a file";
    const std::string hex = TestSupport::OpenSslEncryptTextToHex(message, key);
    const auto spread = [&](std::size_t every, std::string_view blanks) {
        std::string text;
        for (std::size_t i = 0; i < hex.size(); ++i) {
            text += hex[i];
            if (i % every == every - 1) text += blanks;
        }
        return text;
    };
    const std::string wrongKey = "wrong key or damaged cipher text ";
    const struct {
        const char* name;
        std::string input;
        std::string error;
    } cases[] = {
        {"a blank after every digit", spread(1, " "), ""},
        {"runs of white space longer than a chunk", spread(10, std::string(40, '\n')), ""},
        {"a block cut by every chunk", " " + hex, ""},
        {"a bad byte among the digits read on for", " " + hex.substr(0, 31) + "G" + hex.substr(31),
         "byte 32 of the input (0x47 'G') is neither a hex digit nor white space"},
        {"a bad byte after the digits read on for",
         " " + hex.substr(0, 32) + "\x01" + hex.substr(32),
         "byte 33 of the input (0x01) is neither a hex digit nor white space"},
        {"digits that end inside a block, then white space",
         hex.substr(0, hex.size() - 3) + std::string(40, ' '),
         wrongKey + "(its digit count is no multiple of 16)"},
    };
    for (const auto& c : cases) {
        RunFromEverySource(c.name, Direction::Decrypt, c.input, key, 16,
                           [&](const StreamResult& result) {
                               EXPECT_EQ(result.error, c.error);
                               if (c.error.empty()) {
                                   EXPECT_EQ(result.output, message);
                               }
                           });
    }
}

// A stream from a file begins at the descriptor's offset, counts the offsets it names from there,
// and leaves the offset at the end, as reading would.
TEST(ParallelStreams, AFileIsReadFromTheDescriptorsOffsetToItsEnd) {
    const std::string key = "k";
    const std::string message(100, 'm');
    const std::string hex = TestSupport::OpenSslEncryptTextToHex(message, key);
    const std::string before = "read by an earlier command";
    const auto runFromOffset = [&](Direction direction, const std::string& input) {
        const TemporaryFile in = FileHolding(before + input);
        const TemporaryFile out(std::tmpfile());
        const int descriptor = fileno(in.get());
        EXPECT_EQ(lseek(descriptor, static_cast<off_t>(before.size()), SEEK_SET),
                  static_cast<off_t>(before.size()));
        StreamResult result;
        try {
            if (direction == Direction::Encrypt) {
                Cli::EncryptStream(descriptor, fileno(out.get()), Unit_DESCrypt::FoldPassword(key),
                                   Cli::Encoding::CodePage, 16, 2);
            } else {
                Cli::DecryptStream(descriptor, fileno(out.get()), Unit_DESCrypt::FoldPassword(key),
                                   Cli::Encoding::CodePage, 16, 2);
            }
        } catch (const Cli::RunError& error) {
            result.error = error.what();
        }
        if (result.error.empty()) {
            EXPECT_EQ(lseek(descriptor, 0, SEEK_CUR),
                      static_cast<off_t>(before.size() + input.size()));
        }
        result.output = ContentOf(out.get());
        return result;
    };
    EXPECT_EQ(runFromOffset(Direction::Encrypt, message).output, hex + "\n");
    EXPECT_EQ(runFromOffset(Direction::Decrypt, hex).output, message);
    EXPECT_EQ(runFromOffset(Direction::Decrypt, hex.substr(0, 50) + "x" + hex.substr(50)).error,
              "byte 50 of the input (0x78 'x') is neither a hex digit nor white space");
    EXPECT_EQ(runFromOffset(Direction::Encrypt, message + "\0"s + message).error,
              "byte 100 of the message is a zero byte: the format carries text, not binary files, "
              "and would end the message there");
}

// A file that cannot be read fails the run with the reason, whichever thread reads each chunk.
TEST(ParallelStreams, AFileThatCannotBeReadFailsTheRun) {
    const std::string key = "k";
    const std::string message(100, 'm');
    const std::string hex = TestSupport::OpenSslEncryptTextToHex(message, key);
    char path[] = "/tmp/quillmere-write-only-XXXXXX";
    const int writable = mkstemp(path);
    ASSERT_GE(writable, 0);
    close(writable);
    const struct {
        Direction direction;
        std::string input;
        std::string error;
    } cases[] = {
        {Direction::Encrypt, message, "cannot read the message: Bad file descriptor"},
        {Direction::Decrypt, hex, "cannot read the cipher text: Bad file descriptor"},
    };
    for (const auto& c : cases) {
        for (const std::size_t workers : WorkerCounts) {
            SCOPED_TRACE(std::to_string(workers) + " workers");
            // A regular file opened for writing alone: it has a size, and every read fails.
            const int descriptor = open(path, O_WRONLY | O_TRUNC);
            ASSERT_GE(descriptor, 0);
            ASSERT_EQ(write(descriptor, c.input.data(), c.input.size()),
                      static_cast<ssize_t>(c.input.size()));
            ASSERT_EQ(lseek(descriptor, 0, SEEK_SET), 0);
            const TemporaryFile out(std::tmpfile());
            try {
                if (c.direction == Direction::Encrypt) {
                    Cli::EncryptStream(descriptor, fileno(out.get()),
                                       Unit_DESCrypt::FoldPassword(key), Cli::Encoding::CodePage,
                                       16, workers);
                } else {
                    Cli::DecryptStream(descriptor, fileno(out.get()),
                                       Unit_DESCrypt::FoldPassword(key), Cli::Encoding::CodePage,
                                       16, workers);
                }
                ADD_FAILURE() << "no error";
            } catch (const Cli::RunError& error) {
                EXPECT_EQ(std::string(error.what()), c.error);
            }
            close(descriptor);
        }
    }
    unlink(path);
}

// One region of a file that cannot be read, as on a bad disk block, at its start, in its middle and
// at its end. The chunk that holds it fails the run with the reason; the chunks after it, whose
// digits may wait on that chunk's count, still finish, so the run ends instead of hanging.
TEST(ParallelStreams, AFileWithOneBadRegionFailsTheRun) {
    const std::string key = "k";
    const std::string message(40 * 16, 'm');
    const std::string hex = TestSupport::OpenSslEncryptTextToHex(message, key);
    const struct {
        Direction direction;
        const std::string& input;
        std::string error;
    } cases[] = {
        {Direction::Encrypt, message, "cannot read the message: Input/output error"},
        {Direction::Decrypt, hex, "cannot read the cipher text: Input/output error"},
    };
    for (const auto& c : cases) {
        for (const std::size_t badByte : {std::size_t{0}, c.input.size() / 2, c.input.size() - 1}) {
            for (const std::size_t workers : WorkerCounts) {
                SCOPED_TRACE("byte " + std::to_string(badByte) + ", " + std::to_string(workers) +
                             " workers");
                const InputHolding in(Source::File, c.input);
                const TemporaryFile out(std::tmpfile());
                const FailingReads failing(in.Descriptor(), static_cast<off_t>(badByte),
                                           static_cast<off_t>(badByte + 1));
                try {
                    if (c.direction == Direction::Encrypt) {
                        Cli::EncryptStream(in.Descriptor(), fileno(out.get()),
                                           Unit_DESCrypt::FoldPassword(key),
                                           Cli::Encoding::CodePage, 16, workers);
                    } else {
                        Cli::DecryptStream(in.Descriptor(), fileno(out.get()),
                                           Unit_DESCrypt::FoldPassword(key),
                                           Cli::Encoding::CodePage, 16, workers);
                    }
                    ADD_FAILURE() << "no error";
                } catch (const Cli::RunError& error) {
                    EXPECT_EQ(std::string(error.what()), c.error);
                }
            }
        }
    }
}

TEST(FileDescriptorIo, ReadingAtAnOffsetLeavesTheDescriptorAndNamesAFileThatGotShorter) {
    const TemporaryFile file = FileHolding("0123456789");
    const int descriptor = fileno(file.get());
    char buffer[4];
    Cli::ReadFullyAt(descriptor, buffer, 6, "the message");
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(lseek(descriptor, 0, SEEK_CUR), 0);
    try {
        Cli::ReadFullyAt(descriptor, buffer, 7, "the message");
        ADD_FAILURE() << "no error";
    } catch (const Cli::RunError& error) {
        EXPECT_STREQ(error.what(),
                     "cannot read the message: the file got shorter while it was read");
    }
}

// A reader in order takes a regular file as long as it was when the reader was made: what is
// added later is left unread, and a file cut meanwhile fails with the reason. A file of size 0
// (the kernel's files under /proc look so) is read to its end.
TEST(FileDescriptorIo, ReadingInOrderTakesAFileAsLongAsItWas) {
    const struct {
        const char* name;
        off_t changedTo;   // the file's length after the first read; 10 leaves it as it was
        std::string rest;  // what the second read gives, or the error
    } cases[] = {
        {"unchanged", 10, "6789"},
        {"grown", 16, "6789"},
        {"cut", 8, "cannot read the message: the file got shorter while it was read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFile file = FileHolding("0123456789");
        const int descriptor = fileno(file.get());
        ASSERT_EQ(lseek(descriptor, 2, SEEK_SET), 2);
        Cli::SequentialReader reader(descriptor, "the message");
        char buffer[16];
        ASSERT_EQ(reader.Read({buffer, 4}), 4U);
        EXPECT_EQ(std::string(buffer, 4), "2345");
        ASSERT_EQ(ftruncate(descriptor, c.changedTo), 0);
        std::string rest;
        try {
            rest.assign(buffer, reader.Read(buffer));
            EXPECT_EQ(reader.Read(buffer), 0U);
        } catch (const Cli::RunError& error) {
            rest = error.what();
        }
        EXPECT_EQ(rest, c.rest);
    }
    const int status = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(status, 0);
    Cli::SequentialReader reader(status, "the message");
    char buffer[64];
    EXPECT_EQ(reader.Read(buffer), sizeof buffer);
    close(status);
}
