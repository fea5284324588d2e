// The DES engine's forms in WebAssembly against NIST's known answers, both ways, block by block
// and in the form's own batch, as the native engine tests check them. Built for Node with the
// page's core's two builds of the cipher (tests/web/CMakeLists.txt).
//
// node engine_known_answers[_simd128].js KAT_FILE FORM...
// Each FORM ("portable", "wasm-simd128") must be one this build runs. Prints
// "N passed, M failed" and exits 1 on a failure.

#include "Unit_DESCrypt.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace Unit_DESCrypt;

namespace {

struct KnownAnswer {
    int line;
    DesKey key;
    DesBlock plain;
    DesBlock cipher;
};

DesBlock BlockOf(std::string_view hex) {
    DesBlock block{};
    DecodeHex(hex, block);
    return block;
}

// NIST SP 800-17's tables: "KEY PLAIN CIPHER" a line, '#' lines are comments.
std::vector<KnownAnswer> ReadKnownAnswers(const char* path) {
    std::ifstream file(path);
    std::vector<KnownAnswer> rows;
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        std::string key, plain, cipher;
        fields >> key >> plain >> cipher;
        rows.push_back({line, BlockOf(key), BlockOf(plain), BlockOf(cipher)});
    }
    return rows;
}

// The block transformed under key, CryptBlock's way and in a batch of more blocks than a batch of
// any form holds (each copy must come out the same).
bool Transforms(const DesKey& key, const DesBlock& from, const DesBlock& to, bool forEncryption) {
    ExpandKey(key, forEncryption);
    DesBlock single{};
    CryptBlock(from, single);
    constexpr std::size_t copies = 129;
    std::vector<std::uint8_t> batch;
    for (std::size_t i = 0; i < copies; ++i) batch.insert(batch.end(), from.begin(), from.end());
    CryptBlocks(batch, batch);
    bool same = single == to;
    for (std::size_t i = 0; i < copies; ++i) {
        DesBlock copy;
        std::memcpy(copy.data(), batch.data() + 8 * i, 8);
        same = same && copy == to;
    }
    return same;
}

int RunKnownAnswers(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: engine_known_answers KAT_FILE FORM...\n");
        return 2;
    }
    const auto rows = ReadKnownAnswers(argv[1]);
    int passed = 0;
    int failed = 0;
    const auto check = [&](bool ok, const std::string& what) {
        if (ok) {
            ++passed;
        } else {
            ++failed;
            std::printf("FAILED %s\n", what.c_str());
        }
    };
    check(rows.size() == 235,
          "the file holds 235 known answers, not " + std::to_string(rows.size()));
    for (int i = 2; i < argc; ++i) {
        const std::string_view name = argv[i];
        bool selected = false;
        for (EngineForm form : AllEngineForms)
            if (EngineFormName(form) == name) selected = SelectEngineForm(form);
        check(selected, std::string(name) + ": a form this build runs");
        if (!selected) continue;
        for (const KnownAnswer& row : rows) {
            const std::string where = std::string(name) + ", line " + std::to_string(row.line);
            check(Transforms(row.key, row.plain, row.cipher, true), where + ", encrypt");
            check(Transforms(row.key, row.cipher, row.plain, false), where + ", decrypt");
        }
    }
    std::printf("Engine known answers: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace

// A file that cannot be read, or memory that runs out, ends the run with one line.
int main(int argc, char** argv) {
    try {
        return RunKnownAnswers(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "engine_known_answers: %s\n", error.what());
        return 1;
    }
}
