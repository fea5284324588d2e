// Runs FoldPassword, ExpandKey, CryptBlock, CryptBlocks and EncodeHexUpper with the key and the
// text marked
// undefined for valgrind's memcheck. Memcheck reports every branch and every memory address that
// depends on an undefined value, so under `valgrind --error-exitcode=1` this program fails as soon
// as the engine branches on, or indexes memory by, anything derived from a secret. The results
// are then declared defined and checked, so the run also shows the work was done.
//
// The engine form is the one QUILLMERE_DES_ENGINE names, which this probe selects, and so is the
// hex form where one has that name; the program fails when no form has that name, so that a run
// never silently checks another form, and reports a skip when the CPU cannot run it. Valgrind does
// not run AVX-512 or GFNI code, so the forms that use them are not checked this way; the GFNI forms
// share their rounds with the forms without it and differ only in how they turn blocks into slices,
// with shuffles and a bit-matrix step on fixed positions.

#include "Unit_DESCrypt.h"

#include <valgrind/memcheck.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Unit_DESCrypt;

namespace {

// What the program returns when this CPU cannot run the named form: the test is skipped.
constexpr int SkipExitCode = 77;

template <class Bytes>
void MarkSecret(Bytes& bytes) {
    VALGRIND_MAKE_MEM_UNDEFINED(bytes.data(), bytes.size());
}

template <class Bytes>
void Declassify(Bytes& bytes) {
    VALGRIND_MAKE_MEM_DEFINED(bytes.data(), bytes.size());
}

bool Check(bool passed, const char* what) {
    if (!passed) std::fprintf(stderr, "wrong result: %s\n", what);
    return passed;
}

}  // namespace

int main() {
    const char* named = std::getenv("QUILLMERE_DES_ENGINE");
    if (named == nullptr) {
        std::fprintf(stderr, "QUILLMERE_DES_ENGINE must name the form to check\n");
        return 2;
    }
    bool known = false;
    for (EngineForm form : AllEngineForms) {
        if (EngineFormName(form) != named) continue;
        known = true;
        if (!SelectEngineForm(form)) return SkipExitCode;
    }
    if (!known) {
        std::fprintf(stderr, "no engine form is named \"%s\"\n", named);
        return 2;
    }
    // The hex form of the same name, where there is one, is checked in the same run.
    for (HexForm form : {HexForm::Portable, HexForm::Avx2})
        if (HexFormName(form) == named && !SelectHexForm(form)) return SkipExitCode;
    bool passed = true;

    // FIPS 46-3's worked example.
    DesKey key = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    DesBlock block = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    MarkSecret(key);
    MarkSecret(block);
    ExpandKey(key, true);
    DesBlock cipher{};
    CryptBlock(block, cipher);
    Declassify(cipher);
    passed &=
        Check(cipher == DesBlock{0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05}, "CryptBlock");

    // Whole batches and a short one, in both directions.
    std::vector<std::uint8_t> text(8 * 300);
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const std::vector<std::uint8_t> original = text;
    MarkSecret(text);
    std::vector<std::uint8_t> enciphered(text.size());
    CryptBlocks(text, enciphered);
    ExpandKey(key, false);
    std::vector<std::uint8_t> deciphered(text.size());
    CryptBlocks(enciphered, deciphered);
    Declassify(deciphered);
    passed &= Check(deciphered == original, "CryptBlocks there and back");

    // A secret password folded into the key, and the cipher bytes of secret text as hex (their
    // lengths are public). The exchange format around these judges a message by its bytes, a
    // zero byte or a control character, which is no secret from the one who typed it.
    std::string password = "580";
    MarkSecret(password);
    ExpandKey(FoldPassword(password), true);
    MarkSecret(text);
    CryptBlocks(text, enciphered);
    std::string hex(2 * enciphered.size(), '\0');
    EncodeHexUpper(enciphered, hex);
    Declassify(hex);
    ExpandKey(FoldPassword("580"), true);
    VALGRIND_MAKE_MEM_DEFINED(text.data(), text.size());
    CryptBlocks(text, enciphered);
    std::string expected(hex.size(), '\0');
    EncodeHexUpper(enciphered, expected);
    passed &= Check(hex == expected, "FoldPassword and EncodeHexUpper");

    return passed ? 0 : 1;
}
