// Building the code page's tables.
//
// Windows code page 936 is GBK plus private-use characters on every code GBK leaves empty.
// glibc's GBK converter supplies the 21,791 GBK characters; the private-use characters follow
// the rule Windows uses (checked against its published table): the three user-defined areas in
// row order from U+E000, U+E234 and U+E4C6, and the 255 other empty codes in code order from
// U+E766.
//
// GB18030 shares that two-byte plane with three kinds of difference: it puts the euro sign on
// A2E3 (Windows: U+E76C; Windows' euro is the single byte 0x80); 80 codes that Windows fills with
// private-use characters carry real characters in GB18030 (the table below); and A8BC, private
// use in both GB18030-2000 and Windows, became U+1E3F in GB18030-2005. glibc's GB18030 follows
// a later edition still, so it is not used here.
//
// GB18030-2000 gives its four-byte codes, from 81 30 81 30 on, to the BMP characters that have
// no one- or two-byte code, in code point order. Those codes are used here for every character
// Windows lacks, with one exchange that keeps the mapping lossless: a character that GB18030
// places on a code Windows gives a private-use character takes the four-byte code of that
// private-use character, the exchange GB18030-2005 itself made for U+1E3F and U+E7C7.

#include "CodePageTables.h"

#include <iconv.h>

#include <bitset>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace CodePage {
namespace {

// The two-byte codes whose GB18030 character differs from Windows' private-use character, the
// euro on A2E3 and A8BC aside: code, GB18030's character.
struct Gb18030Deviation {
    std::uint16_t code;
    std::uint16_t character;
};
// clang-format off
constexpr Gb18030Deviation Gb18030Deviations[] = {
    {0xA8BF, 0x01F9},
    {0xA989, 0x303E}, {0xA98A, 0x2FF0}, {0xA98B, 0x2FF1}, {0xA98C, 0x2FF2}, {0xA98D, 0x2FF3},
    {0xA98E, 0x2FF4}, {0xA98F, 0x2FF5}, {0xA990, 0x2FF6}, {0xA991, 0x2FF7}, {0xA992, 0x2FF8},
    {0xA993, 0x2FF9}, {0xA994, 0x2FFA}, {0xA995, 0x2FFB},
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
// clang-format on

constexpr std::uint16_t WindowsEuroByte = 0x80;
constexpr std::uint16_t WindowsByteFF = 0xFF;
constexpr std::uint16_t WindowsByteFFCharacter = 0xF8F5;
constexpr std::uint16_t Gb18030EuroCode = 0xA2E3;
constexpr std::uint16_t Euro = 0x20AC;
constexpr std::uint16_t FirstOtherPrivateUse = 0xE766;
constexpr std::uint16_t EndOfOtherPrivateUse = 0xE865;

struct IconvCloser {
    void operator()(iconv_t handle) const { iconv_close(handle); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

// glibc's GBK character for one two-byte code, or 0 when GBK leaves the code empty.
std::uint32_t GbkCharacter(iconv_t gbk, std::uint8_t lead, std::uint8_t trail) {
    char input[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char output[4] = {};
    char* in = input;
    char* out = output;
    std::size_t inLeft = sizeof input;
    std::size_t outLeft = sizeof output;
    const std::size_t converted = iconv(gbk, &in, &inLeft, &out, &outLeft);
    if (converted == static_cast<std::size_t>(-1) || inLeft != 0 || outLeft != 0) {
        iconv(gbk, nullptr, nullptr, nullptr, nullptr);
        return 0;
    }
    std::uint32_t character = 0;
    for (int i = 3; i >= 0; --i) character = character << 8 | static_cast<std::uint8_t>(output[i]);
    return character;
}

// The private-use character Windows gives a code in one of the user-defined areas, or 0.
std::uint16_t UserDefinedCharacter(std::uint8_t lead, std::uint8_t trail) {
    if (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1)
        return static_cast<std::uint16_t>(0xE000 + (lead - 0xAA) * 94 + (trail - 0xA1));
    if (lead >= 0xF8 && trail >= 0xA1)
        return static_cast<std::uint16_t>(0xE234 + (lead - 0xF8) * 94 + (trail - 0xA1));
    if (lead >= 0xA1 && lead <= 0xA7 && trail <= 0xA0)
        return static_cast<std::uint16_t>(0xE4C6 + (lead - 0xA1) * 96 + (trail < 0x7F ? trail - 0x40 : trail - 0x41));
    return 0;
}

constexpr bool IsTrail(unsigned value) { return value >= 0x40 && value <= 0xFE && value != 0x7F; }

void FillTwoBytePlane(Tables& tables) {
    const iconv_t opened = iconv_open("UTF-32LE", "GBK");
    if (opened == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("glibc's GBK converter is not available");
    const IconvHandle gbk(opened);
    std::uint16_t nextPrivateUse = FirstOtherPrivateUse;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (!IsTrail(trail)) continue;
            const auto leadByte = static_cast<std::uint8_t>(lead);
            const auto trailByte = static_cast<std::uint8_t>(trail);
            std::uint32_t character = GbkCharacter(gbk.get(), leadByte, trailByte);
            if (character == 0) character = UserDefinedCharacter(leadByte, trailByte);
            if (character == 0) character = nextPrivateUse++;
            if (character > 0xFFFF) throw std::runtime_error("glibc's GBK table is not the one expected");
            tables.twoByteCharacter[TwoByteIndex(leadByte, trailByte)] = static_cast<std::uint16_t>(character);
        }
    }
    if (nextPrivateUse != EndOfOtherPrivateUse)
        throw std::runtime_error("glibc's GBK table is not the one expected");
}

std::uint16_t WindowsCharacter(const Tables& tables, std::uint16_t code) {
    return tables.twoByteCharacter[TwoByteIndex(static_cast<std::uint8_t>(code >> 8),
                                                static_cast<std::uint8_t>(code & 0xFF))];
}

void FillFourBytePlane(Tables& tables) {
    std::bitset<0x10000> hasShortGb18030Form;
    for (std::uint32_t c = 0; c < 0x80; ++c) hasShortGb18030Form.set(c);
    for (const std::uint16_t character : tables.twoByteCharacter) hasShortGb18030Form.set(character);
    hasShortGb18030Form.reset(WindowsCharacter(tables, Gb18030EuroCode));
    hasShortGb18030Form.set(Euro);
    for (const auto& deviation : Gb18030Deviations) {
        hasShortGb18030Form.reset(WindowsCharacter(tables, deviation.code));
        hasShortGb18030Form.set(deviation.character);
    }

    std::uint16_t next = 0;
    for (std::uint32_t c = 0x80; c < 0x10000; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || hasShortGb18030Form.test(c)) continue;
        tables.fourByteCharacter[next] = static_cast<std::uint16_t>(c);
        tables.fourByteIndex[c] = next++;
    }
    if (next != FourByteBmpCount) throw std::runtime_error("the GB18030 four-byte plane does not add up");
    for (std::uint32_t c = 0xD800; c <= 0xDFFF; ++c) tables.fourByteIndex[c] = tables.fourByteIndex[ReplacementCharacter];

    for (const auto& deviation : Gb18030Deviations) {
        const std::uint16_t index = tables.fourByteIndex[WindowsCharacter(tables, deviation.code)];
        tables.fourByteCharacter[index] = deviation.character;
        tables.fourByteIndex[deviation.character] = index;
    }
}

// Windows' own forms; they win over a four-byte form where a character has both (U+E76C, U+F8F5).
void FillShortForms(Tables& tables) {
    tables.shortForm[Euro] = WindowsEuroByte;
    tables.shortForm[WindowsByteFFCharacter] = WindowsByteFF;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (!IsTrail(trail)) continue;
            const auto index = TwoByteIndex(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
            tables.shortForm[tables.twoByteCharacter[index]] = static_cast<std::uint16_t>(lead << 8 | trail);
        }
    }
}

std::unique_ptr<const Tables> BuildTables() {
    auto tables = std::make_unique<Tables>();
    FillTwoBytePlane(*tables);
    FillFourBytePlane(*tables);
    FillShortForms(*tables);
    return tables;
}

}  // namespace

const Tables& GetTables() {
    static const std::unique_ptr<const Tables> tables = BuildTables();
    return *tables;
}

}  // namespace CodePage
