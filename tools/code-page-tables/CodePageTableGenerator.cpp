// Builds the code page's tables from the two data files in data/ and writes them as a C++ source
// of constant data, codec/CodePageTableData.cpp, so that the program carries them and converts
// without any converter of the system. Its output is committed and never edited by hand; a test
// regenerates it and compares.
//
// Where each table comes from:
// - cp936-windows.txt: the character Windows gives every one- and two-byte code of code page
//   936, read from ICU's windows-936-2000 converter. Windows code page 936 is GBK plus private-use
//   characters on every code GBK leaves empty.
// - cp936-best-fit.txt: Windows' best fit, the code Windows writes for a character the code page
//   lacks but has a look-alike for, from the same ICU converter's fallback mappings. These are
//   one way: the code still reads as the look-alike.
// - The GB18030 codes below: the 81 two-byte codes where GB18030-2005 has a real character and
//   Windows a private-use one. Windows' Chinese fonts draw the real character on those codes, so
//   the real character is written and read there; the private-use characters move to their
//   GB18030 four-byte codes.
// - The four-byte codes: GB18030-2000 gives its four-byte codes, from 81 30 81 30 on, to the BMP
//   characters that have no one- or two-byte code, in code point order; GB18030-2005 then
//   exchanged U+1E3F (now on A8BC) and U+E7C7 (now on 81 35 F4 37). The supplementary planes
//   follow from 90 30 81 30 in code point order and need no table.
//
// GB18030 puts the euro sign on A2E3 where Windows has U+E76C; Windows' euro is the single byte
// 80, and A2E3 stays U+E76C here, as Windows reads it.
//
// Usage: quillmere_code_page_table_generator WINDOWS.txt BEST-FIT.txt OUTPUT.cpp (the command in
// the first lines of its output, run in the source tree).

#include "CodePageTables.h"

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace CodePage;

// The codes where GB18030-2005 has a real character and Windows a private-use one: code,
// GB18030's character.
struct Gb18030Code {
    std::uint16_t code;
    std::uint16_t character;
};
constexpr Gb18030Code Gb18030Codes[] = {
    {0xA8BC, 0x1E3F}, {0xA8BF, 0x01F9}, {0xA989, 0x303E}, {0xA98A, 0x2FF0}, {0xA98B, 0x2FF1},
    {0xA98C, 0x2FF2}, {0xA98D, 0x2FF3}, {0xA98E, 0x2FF4}, {0xA98F, 0x2FF5}, {0xA990, 0x2FF6},
    {0xA991, 0x2FF7}, {0xA992, 0x2FF8}, {0xA993, 0x2FF9}, {0xA994, 0x2FFA}, {0xA995, 0x2FFB},
    {0xFE50, 0x2E81}, {0xFE54, 0x2E84}, {0xFE55, 0x3473}, {0xFE56, 0x3447}, {0xFE57, 0x2E88},
    {0xFE58, 0x2E8B}, {0xFE5A, 0x359E}, {0xFE5B, 0x361A}, {0xFE5C, 0x360E}, {0xFE5D, 0x2E8C},
    {0xFE5E, 0x2E97}, {0xFE5F, 0x396E}, {0xFE60, 0x3918}, {0xFE62, 0x39CF}, {0xFE63, 0x39DF},
    {0xFE64, 0x3A73}, {0xFE65, 0x39D0}, {0xFE68, 0x3B4E}, {0xFE69, 0x3C6E}, {0xFE6A, 0x3CE0},
    {0xFE6B, 0x2EA7}, {0xFE6E, 0x2EAA}, {0xFE6F, 0x4056}, {0xFE70, 0x415F}, {0xFE71, 0x2EAE},
    {0xFE72, 0x4337}, {0xFE73, 0x2EB3}, {0xFE74, 0x2EB6}, {0xFE75, 0x2EB7}, {0xFE77, 0x43B1},
    {0xFE78, 0x43AC}, {0xFE79, 0x2EBB}, {0xFE7A, 0x43DD}, {0xFE7B, 0x44D6}, {0xFE7C, 0x4661},
    {0xFE7D, 0x464C}, {0xFE80, 0x4723}, {0xFE81, 0x4729}, {0xFE82, 0x477C}, {0xFE83, 0x478D},
    {0xFE84, 0x2ECA}, {0xFE85, 0x4947}, {0xFE86, 0x497A}, {0xFE87, 0x497D}, {0xFE88, 0x4982},
    {0xFE89, 0x4983}, {0xFE8A, 0x4985}, {0xFE8B, 0x4986}, {0xFE8C, 0x499F}, {0xFE8D, 0x499B},
    {0xFE8E, 0x49B7}, {0xFE8F, 0x49B6}, {0xFE92, 0x4CA3}, {0xFE93, 0x4C9F}, {0xFE94, 0x4CA0},
    {0xFE95, 0x4CA1}, {0xFE96, 0x4C77}, {0xFE97, 0x4CA2}, {0xFE98, 0x4D13}, {0xFE99, 0x4D14},
    {0xFE9A, 0x4D15}, {0xFE9B, 0x4D16}, {0xFE9C, 0x4D17}, {0xFE9D, 0x4D18}, {0xFE9E, 0x4D19},
    {0xFE9F, 0x4DAE},
};
static_assert(std::size(Gb18030Codes) == 81);

// The code GB18030-2000 gave U+E7C7 and GB18030-2005 gave U+1E3F, and their exchange.
constexpr std::uint16_t ExchangedCode = 0xA8BC;
constexpr std::uint16_t ExchangedPrivateUse = 0xE7C7;
constexpr std::uint16_t ExchangedCharacter = 0x1E3F;

constexpr std::uint16_t Euro = 0x20AC;
constexpr std::uint16_t Gb18030EuroCode = 0xA2E3;
constexpr std::uint16_t WindowsEuroByte = 0x80;
constexpr std::uint16_t WindowsByteFF = 0xFF;
constexpr std::uint16_t WindowsByteFFCharacter = 0xF8F5;

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

std::uint16_t& AtCode(Tables& tables, std::uint16_t code) {
    return tables.twoByteCharacter[TwoByteIndex(static_cast<std::uint8_t>(code >> 8),
                                                static_cast<std::uint8_t>(code & 0xFF))];
}

std::uint16_t ParseHex(const std::string& field, unsigned long limit) {
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(field, &used, 16);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != field.size() || value > limit)
        Fail("not a hex value in range: '" + field + "'");
    return static_cast<std::uint16_t>(value);
}

// The data lines of a table file, comments and blank lines left out.
std::vector<std::string> DataLines(const char* path) {
    std::ifstream file(path);
    if (!file) Fail(std::string("cannot read ") + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// The two-byte plane as Windows reads it, checked to hold the single bytes Windows has.
void ReadWindowsTable(const char* path, Tables& tables) {
    const auto lines = DataLines(path);
    if (lines.size() != 1 + 126) Fail(std::string(path) + ": expected 127 lines");
    for (std::size_t row = 0; row < lines.size(); ++row) {
        std::istringstream fields(lines[row]);
        std::string first;
        fields >> first;
        std::vector<std::uint16_t> characters;
        for (std::string field; fields >> field;) characters.push_back(ParseHex(field, 0xFFFF));
        if (row == 0) {
            if (first != "single" || characters.size() != 130)
                Fail(std::string(path) + ": bad line 'single'");
            for (std::uint16_t byte = 0; byte < 0x80; ++byte)
                if (characters[byte] != byte)
                    Fail(std::string(path) + ": single bytes are not ASCII");
            if (characters[128] != Euro || characters[129] != WindowsByteFFCharacter)
                Fail(std::string(path) + ": bytes 80 and FF are not the euro sign and U+F8F5");
            continue;
        }
        const std::uint16_t lead = ParseHex(first, 0xFE);
        if (lead != 0x80 + row || characters.size() != 190)
            Fail(std::string(path) + ": bad line " + first);
        std::size_t at = 0;
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
            if (IsTrail(static_cast<std::uint8_t>(trail)))
                tables.twoByteCharacter[TwoByteIndex(static_cast<std::uint8_t>(lead),
                                                     static_cast<std::uint8_t>(trail))] =
                    characters[at++];
    }
}

// The four-byte plane: every BMP character without a one- or two-byte code in GB18030-2000,
// in code point order, then the 2005 exchange.
void FillFourBytePlane(Tables& tables) {
    std::bitset<0x10000> hasShortForm;
    for (std::uint32_t c = 0; c < 0x80; ++c) hasShortForm.set(c);
    for (const std::uint16_t character : tables.twoByteCharacter) hasShortForm.set(character);
    hasShortForm.reset(AtCode(tables, Gb18030EuroCode));
    hasShortForm.set(Euro);

    std::uint16_t next = 0;
    for (std::uint32_t c = 0x80; c < 0x10000; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || hasShortForm.test(c)) continue;
        if (next == FourByteBmpCount) Fail("the GB18030 four-byte plane does not add up");
        tables.fourByteCharacter[next] = static_cast<std::uint16_t>(c);
        tables.fourByteIndex[c] = next++;
    }
    if (next != FourByteBmpCount) Fail("the GB18030 four-byte plane does not add up");
    for (std::uint32_t c = 0xD800; c <= 0xDFFF; ++c)
        tables.fourByteIndex[c] = tables.fourByteIndex[ReplacementCharacter];

    const std::uint16_t exchanged = tables.fourByteIndex[ExchangedCharacter];
    tables.fourByteCharacter[exchanged] = ExchangedPrivateUse;
    tables.fourByteIndex[ExchangedPrivateUse] = exchanged;
    tables.fourByteIndex[ExchangedCharacter] = 0;
}

// The forms a character is written in when it has one: Windows' single bytes, every two-byte
// code's character (U+E76C on A2E3 included), then the best fit for characters left without one.
void FillShortForms(const char* bestFitPath, Tables& tables) {
    tables.shortForm[Euro] = WindowsEuroByte;
    tables.shortForm[WindowsByteFFCharacter] = WindowsByteFF;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (!IsTrail(static_cast<std::uint8_t>(trail))) continue;
            const auto index =
                TwoByteIndex(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
            tables.shortForm[tables.twoByteCharacter[index]] =
                static_cast<std::uint16_t>(lead << 8 | trail);
        }
    }
    for (const auto& line : DataLines(bestFitPath)) {
        std::istringstream fields(line);
        std::string character;
        std::string code;
        if (!(fields >> character >> code) || (code.size() != 2 && code.size() != 4))
            Fail(std::string(bestFitPath) + ": bad line '" + line + "'");
        const std::uint16_t from = ParseHex(character, 0xFFFF);
        const std::uint16_t to = ParseHex(code, 0xFFFF);
        if (from < 0x80 || tables.shortForm[from] != 0 || (from >= 0xD800 && from <= 0xDFFF))
            Fail(std::string(bestFitPath) + ": U+" + character + " has a code of its own");
        if (code.size() == 2
                ? to < 0x20 || to >= 0x80
                : !IsTrail(static_cast<std::uint8_t>(to & 0xFF)) || to < 0x8100 || to > 0xFEFF)
            Fail(std::string(bestFitPath) + ": " + code + " is no printable code");
        tables.shortForm[from] = to;
    }
}

std::unique_ptr<Tables> BuildTables(const char* windowsPath, const char* bestFitPath) {
    auto tables = std::make_unique<Tables>();
    ReadWindowsTable(windowsPath, *tables);
    for (const auto& entry : Gb18030Codes) {
        if (AtCode(*tables, entry.code) < 0xE000 || AtCode(*tables, entry.code) > 0xF8FF)
            Fail("Windows does not give a private-use character to a code GB18030 fills");
        AtCode(*tables, entry.code) = entry.character;
    }
    // The private-use characters of the plane as GB18030-2000 has it, A8BC still among them.
    AtCode(*tables, ExchangedCode) = ExchangedPrivateUse;
    FillFourBytePlane(*tables);
    AtCode(*tables, ExchangedCode) = ExchangedCharacter;
    FillShortForms(bestFitPath, *tables);
    return tables;
}

template <std::size_t Size>
void WriteArray(std::ostream& out, const std::array<std::uint16_t, Size>& values) {
    out << "{{";
    for (std::size_t i = 0; i < Size; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "0x%04X,", values[i]);
        out << (i % 12 == 0 ? "\n    " : " ") << number;
    }
    out << "\n}},\n";
}

// The first lines of the output: where it comes from and the command that remakes it.
constexpr char OutputHeader[] =
    "// Generated by tools/code-page-tables/CodePageTableGenerator.cpp; do not edit. Made by\n"
    "//   quillmere_code_page_table_generator tools/code-page-tables/data/cp936-windows.txt "
    "tools/code-page-tables/data/cp936-best-fit.txt codec/CodePageTableData.cpp\n"
    "// in the source tree.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WINDOWS.txt BEST-FIT.txt OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    try {
        const auto tables = BuildTables(argv[1], argv[2]);
        std::ofstream out(argv[3]);
        out << OutputHeader
            << "\n#include \"CodePageTables.h\"\n\n"
               "namespace CodePage {\n\n"
               "constinit const Tables CodePageTables = {\n";
        WriteArray(out, tables->twoByteCharacter);
        WriteArray(out, tables->fourByteCharacter);
        WriteArray(out, tables->shortForm);
        WriteArray(out, tables->fourByteIndex);
        out << "};\n\n}  // namespace CodePage\n";
        if (!out.flush()) Fail(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
        return 1;
    }
    return 0;
}
