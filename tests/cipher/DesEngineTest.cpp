// The DES engine against NIST's known answers, against OpenSSL, and the properties the text layer
// relies on.

#include "DesTables.h"
#include "EngineFormTest.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Unit_DESCrypt;
using TestSupport::BlockFromHex;
using TestSupport::Generator;
using TestSupport::Hex;
using TestSupport::OpenSslCrypt;
using TestSupport::SeededGenerator;

namespace {

// One data row of the known-answer file. The table name and line number do not enter the
// comparison; they only label a failure so that the row can be found in the file.
struct KnownAnswer {
    std::string table;
    int line = 0;
    DesKey key{};
    DesBlock plain{};
    DesBlock cipher{};
};

// NIST SP 800-17's tables: "KEY PLAIN CIPHER" a line, '#' comments name the table.
std::vector<KnownAnswer> ReadKnownAnswers() {
    // A file that cannot be opened gives no rows and no error here, because the read loop ends at
    // once. The row count checked in NistKnownAnswersBothDirections is what turns that into a
    // failure.
    std::ifstream file(QUILLMERE_DES_KAT);
    std::vector<KnownAnswer> rows;
    std::string text, table;
    int line = 0;
    while (std::getline(file, text)) {
        // Counted before comments and blank lines are skipped, so the number matches the line in
        // the file itself.
        ++line;
        // The marker has 8 characters and substr(9) also drops the space after it, so "# Table: X"
        // gives "X". At least one character must follow the colon, since substr throws when its
        // start lies beyond the end. The name holds for the rows below it until the next marker.
        if (text.rfind("# Table:", 0) == 0) table = text.substr(9);
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        std::string key, plain, cipher;
        fields >> key >> plain >> cipher;
        rows.push_back({table, line, BlockFromHex(key), BlockFromHex(plain), BlockFromHex(cipher)});
    }
    return rows;
}

// Loads the key schedule anew on each call, so callers need no ExpandKey first, but whatever
// schedule was loaded before is lost. Nested calls work because the inner one has finished before
// the outer one expands its key.
DesBlock Crypt(const DesKey& key, const DesBlock& input, bool forEncryption) {
    ExpandKey(key, forEncryption);
    DesBlock output{};
    CryptBlock(input, output);
    return output;
}

// Draws from the generator once per byte and keeps the low eight bits. The values depend on the
// order of the draws, so an added or moved call changes the data that follows it in that test.
template <std::size_t N>
std::array<std::uint8_t, N> RandomBytes(Generator& generator) {
    std::array<std::uint8_t, N> bytes;
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// `blocks` whole blocks of random bytes.
std::vector<std::uint8_t> RandomBlocks(Generator& generator, std::size_t blocks) {
    std::vector<std::uint8_t> bytes(blocks * 8);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

}  // namespace

// The engine never applies IP⁻¹ as a table: it returns each slice to the block bit it came from,
// which is right only because IP⁻¹, as the standard prints it, undoes IP.
TEST(DesTables, FinalPermutationUndoesInitialPermutation) {
    // The tables hold bit numbers counted from 1 while the arrays count from 0, hence the two
    // subtractions. For bit 1, IP[0] is 58 and FP[57] is 1 again. Checking both directions shows
    // that each table undoes the other.
    for (std::size_t bit = 1; bit <= 64; ++bit) {
        SCOPED_TRACE("bit " + std::to_string(bit));
        EXPECT_EQ(Tables::IP[Tables::FP[bit - 1] - 1U], bit);
        EXPECT_EQ(Tables::FP[Tables::IP[bit - 1] - 1U], bit);
    }
}

// Each test runs once for every engine form this CPU supports.
class DesEngine : public EngineFormTest {};
INSTANTIATE_TEST_SUITE_P(EveryForm, DesEngine, ::testing::ValuesIn(SupportedEngineForms()),
                         EngineFormTestName);

TEST_P(DesEngine, NistKnownAnswersBothDirections) {
    const auto rows = ReadKnownAnswers();
    // Without this count, a missing or shortened file would let the loop pass with few rows or
    // none.
    ASSERT_EQ(rows.size(), 235U);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.table + ", line " + std::to_string(row.line));
        EXPECT_EQ(Hex(Crypt(row.key, row.plain, true)), Hex(row.cipher));
        // Deciphers the file's cipher text rather than the result above, so an error made alike in
        // both directions cannot cancel out.
        EXPECT_EQ(Hex(Crypt(row.key, row.cipher, false)), Hex(row.plain));
    }
}

// A short text may take a narrower batch (CryptBlock does), so the known answers also go through
// the form's own batch: each row's block repeated more often than the narrowest batch holds.
TEST_P(DesEngine, NistKnownAnswersInAWideBatch) {
    // One more than 64, so the last copy, at byte 512, falls outside a first group of 64 blocks.
    constexpr std::size_t copies = 65;
    for (const auto& row : ReadKnownAnswers()) {
        SCOPED_TRACE(row.table + ", line " + std::to_string(row.line));
        for (bool forEncryption : {true, false}) {
            const DesBlock& from = forEncryption ? row.plain : row.cipher;
            const DesBlock& to = forEncryption ? row.cipher : row.plain;
            std::vector<std::uint8_t> batch;
            for (std::size_t i = 0; i < copies; ++i)
                batch.insert(batch.end(), from.begin(), from.end());
            ExpandKey(row.key, forEncryption);
            // Input and output are the same vector, so this also covers working in place.
            CryptBlocks(batch, batch);
            for (std::size_t i = 0; i < copies; ++i)
                ASSERT_EQ(Hex(std::span(batch).subspan(8 * i, 8)), Hex(to)) << "copy " << i;
        }
    }
}

TEST_P(DesEngine, AgreesWithOpenSslOnRandomKeysAndBlocks) {
    auto generator = SeededGenerator("AgreesWithOpenSsl");
    for (int i = 0; i < 20000; ++i) {
        const auto key = RandomBytes<8>(generator);
        const auto block = RandomBytes<8>(generator);
        // Even rounds encrypt and odd ones decrypt, 10000 of each.
        const bool forEncryption = (i % 2) == 0;
        ASSERT_EQ(Hex(Crypt(key, block, forEncryption)),
                  Hex(OpenSslCrypt(key, block, forEncryption)))
            << "key " << Hex(key) << " block " << Hex(block) << " encrypt " << forEncryption;
    }
}

// A round trip alone would also pass for a cipher that changed nothing; the known answers and the
// OpenSSL comparison show that the result is DES.
TEST_P(DesEngine, DecryptionUndoesEncryption) {
    auto generator = SeededGenerator("DecryptionUndoesEncryption");
    for (int i = 0; i < 2000; ++i) {
        const auto key = RandomBytes<8>(generator);
        const auto block = RandomBytes<8>(generator);
        ASSERT_EQ(Hex(Crypt(key, Crypt(key, block, true), false)), Hex(block)) << Hex(key);
    }
}

TEST_P(DesEngine, ParityBitsAreIgnored) {
    auto generator = SeededGenerator("ParityBitsAreIgnored");
    for (int i = 0; i < 500; ++i) {
        const auto key = RandomBytes<8>(generator);
        const auto block = RandomBytes<8>(generator);
        DesKey flipped = key;
        // Flips the lowest bit of a byte or leaves it, by chance: 0x13 becomes 0x12 or stays. DES
        // keeps its parity there, so the cipher text must not change.
        for (auto& byte : flipped) byte ^= static_cast<std::uint8_t>(generator() & 1U);
        ASSERT_EQ(Hex(Crypt(key, block, true)), Hex(Crypt(flipped, block, true)))
            << Hex(key) << " vs " << Hex(flipped);
    }
}

// For a weak key every round key is the same, so the cipher is its own inverse.
TEST_P(DesEngine, WeakKeysEncipherTwiceToTheBlock) {
    const std::string weakKeys[] = {"0101010101010101", "FEFEFEFEFEFEFEFE", "E0E0E0E0F1F1F1F1",
                                    "1F1F1F1F0E0E0E0E", "0000000000000000"};
    const DesBlock block = BlockFromHex("0123456789ABCDEF");
    for (const auto& weak : weakKeys) {
        SCOPED_TRACE(weak);
        const DesKey key = BlockFromHex(weak);
        EXPECT_EQ(Hex(Crypt(key, Crypt(key, block, true), true)), Hex(block));
        // Decryption takes the round keys in reverse order, which makes no difference when they
        // are all equal.
        EXPECT_EQ(Hex(Crypt(key, block, true)), Hex(Crypt(key, block, false)));
    }
}

TEST_P(DesEngine, OutputMayBeTheInputStorage) {
    const DesKey key = BlockFromHex("133457799BBCDFF1");
    ExpandKey(key, true);
    DesBlock block = BlockFromHex("0123456789ABCDEF");
    // Fails if the engine writes any output before it has read the whole input block.
    CryptBlock(block, block);
    EXPECT_EQ(Hex(block), "85E813540F0AB405");
}

// A second ExpandKey replaces the whole schedule, and blocks in between change nothing.
TEST_P(DesEngine, LatestScheduleAloneDecides) {
    const DesKey first = BlockFromHex("133457799BBCDFF1");
    const DesKey second = BlockFromHex("0EE0B291EDAB73BC");
    const DesBlock block = BlockFromHex("8787878787878787");
    // The first schedule differs in both key and direction, so a leftover of either would spoil
    // the final block.
    ExpandKey(first, false);
    DesBlock scratch{};
    CryptBlock(block, scratch);
    ExpandKey(second, true);
    DesBlock output{};
    // The result is dropped; the call is there to show that enciphering a block leaves the
    // schedule as it was.
    CryptBlock(BlockFromHex("FFFFFFFFFFFFFFFF"), scratch);
    CryptBlock(block, output);
    EXPECT_EQ(Hex(output), "0000000000000000");
}

TEST_P(DesEngine, CryptBlocksMatchesBlockByBlock) {
    auto generator = SeededGenerator("CryptBlocksMatchesBlockByBlock");
    // The sizes lie on and to either side of 64, 256 and 512, where a full batch could give way to
    // a remainder, and 1500 is a multiple of none of them.
    for (std::size_t blocks :
         {1U, 2U, 3U, 63U, 64U, 65U, 255U, 256U, 257U, 511U, 512U, 513U, 1500U}) {
        SCOPED_TRACE(blocks);
        const auto key = RandomBytes<8>(generator);
        const std::vector<std::uint8_t> input = RandomBlocks(generator, blocks);
        for (bool forEncryption : {true, false}) {
            ExpandKey(key, forEncryption);
            std::vector<std::uint8_t> batch(input.size());
            CryptBlocks(input, batch);
            for (std::size_t b = 0; b < blocks; ++b) {
                DesBlock one;
                std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(8 * b), 8, one.begin());
                // The expected block comes from OpenSSL, not from CryptBlock, so an error shared
                // by the engine's own two entry points would still show.
                ASSERT_EQ(Hex(std::span(batch).subspan(8 * b, 8)),
                          Hex(OpenSslCrypt(key, one, forEncryption)))
                    << "block " << b;
            }
            std::vector<std::uint8_t> inPlace = input;
            CryptBlocks(inPlace, inPlace);
            // The batch has just been checked against OpenSSL, so equality with it is enough here.
            ASSERT_EQ(inPlace, batch);
        }
    }
}

// The forms transform blocks alike, batches of every size included.
TEST(DesEngineForms, EveryFormGivesTheSameBlocks) {
    auto generator = SeededGenerator("EveryFormGivesTheSameBlocks");
    // The active form outlives this test, so it is noted here and put back at the end.
    const EngineForm previous = ActiveEngineForm();
    for (std::size_t blocks : {1U, 7U, 64U, 100U, 256U, 300U, 512U, 1100U}) {
        SCOPED_TRACE(blocks);
        const auto key = RandomBytes<8>(generator);
        const std::vector<std::uint8_t> input = RandomBlocks(generator, blocks);
        for (bool forEncryption : {true, false}) {
            // Expanded once, before the forms are switched, so the test also requires that a
            // schedule made under one form serves the others.
            ExpandKey(key, forEncryption);
            // Portable gives the reference. It must be selected again in each pass, because the
            // loop below leaves its last form active.
            ASSERT_TRUE(SelectEngineForm(EngineForm::Portable));
            std::vector<std::uint8_t> expected(input.size());
            CryptBlocks(input, expected);
            for (EngineForm form : SupportedEngineForms()) {
                SCOPED_TRACE(EngineFormName(form));
                ASSERT_TRUE(SelectEngineForm(form));
                std::vector<std::uint8_t> actual(input.size());
                CryptBlocks(input, actual);
                // EXPECT lets the loop go on, so one run names each form that differs.
                EXPECT_EQ(Hex(actual), Hex(expected)) << "key " << Hex(key);
            }
        }
    }
    SelectEngineForm(previous);
}
