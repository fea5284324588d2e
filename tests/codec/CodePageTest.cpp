// The code page: Windows' bytes for every character code page 936 has, Windows' best fit,
// GB18030's real characters on the codes where Windows has private-use ones, GB18030 four-byte
// forms for the rest, line breaks, ill-formed input, a leading byte-order mark, and pieces that
// convert as the whole does. ICU's converters and glibc's GB18030 converter are the oracles.

#include "CodePage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::string_literals;
using TestSupport::FromHex;
using TestSupport::Hex;

namespace {

// Encodes by hand, with no range check: a surrogate would come out as three ill-formed bytes, so
// loops over code points skip D800 to DFFF before calling this. U+20AC takes the three-byte
// branch: 2 gives E2, 02 gives 82 and 2C gives AC.
std::string Utf8(char32_t character) {
    const auto c = static_cast<std::uint32_t>(character);
    std::string out;
    const auto put = [&out](std::uint32_t byte) {
        out += static_cast<char>(static_cast<unsigned char>(byte));
    };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        // Shifts bind tighter than & and |, so these expressions need no more parentheses: the top
        // bits are shifted down first, then masked, then joined to the marker bits.
        put(0xC0 | c >> 6);
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12);
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18);
        put(0x80 | (c >> 12 & 0x3F));
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return out;
}

// What Decode is expected to write for bytes that form no character; ReplacementBytes is the same
// U+FFFD in its GB18030 form, which Encode is expected to write for ill-formed UTF-8.
const std::string Replacement = Utf8(0xFFFD);
const std::string ReplacementBytes = FromHex("8431A437");

// Feeds text to a stream encoder or decoder in the given pieces and finishes it.
template <typename Stream>
std::string ConvertInPieces(Stream& stream, const std::vector<std::string_view>& pieces) {
    std::string output;
    for (const auto piece : pieces) {
        // The limit is asked for again for every piece, from that piece's size alone, so it must
        // also cover output owed to bytes the stream held back from earlier pieces.
        const std::size_t limit = Stream::MaxOutputSize(piece.size());
        std::string buffer(limit, '\0');
        char* end = stream.Feed(piece, buffer.data());
        EXPECT_LE(static_cast<std::size_t>(end - buffer.data()), limit);
        output.append(buffer.data(), end);
    }
    // Finish settles whatever the stream still holds, such as a lone lead byte, and gets only the
    // room promised for zero input bytes. Callers that reuse a stream rely on it being ready for a
    // new text afterwards.
    std::string buffer(Stream::MaxOutputSize(0), '\0');
    char* end = stream.Finish(buffer.data());
    return output.append(buffer.data(), end);
}

// glibc's GB18030 form of one character, or the empty string when it has none.
std::string GlibcGb18030(char32_t character) {
    // iconv_open takes the target encoding first. The converter is opened on the first call and
    // shared by all later ones, so a failed conversion must not leave state behind in it.
    static const iconv_t converter = iconv_open("GB18030", "UTF-8");
    std::string input = Utf8(character);
    char output[8];
    // iconv advances both pointers and lowers both counts as it works, so they are separate
    // variables and the buffers keep their own start addresses.
    char* in = input.data();
    char* out = output;
    std::size_t inLeft = input.size();
    std::size_t outLeft = sizeof output;
    if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        // With null buffers iconv puts the converter back into its initial state, so the next
        // character starts afresh after a failure.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        return {};
    }
    // After the call, out points just past the last byte written, which gives the length without a
    // separate count.
    return std::string(output, out);
}

// Lets unique_ptr release a converter through ucnv_close, also when OpenIcu throws.
struct IcuCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using IcuConverter = std::unique_ptr<UConverter, IcuCloser>;

// An ICU converter that stops at anything it cannot map; fallbacks on or off.
IcuConverter OpenIcu(const char* name, bool fallback) {
    // ICU calls read this status as well as write it, and do nothing if it already holds a
    // failure, so it must start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    IcuConverter converter(ucnv_open(name, &status));
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU has no converter ") + name);
    // With fallbacks off the converter writes exact mappings; with them on it may also write
    // one-way look-alikes. EveryCharacterMatchesIcu opens the same table both ways to tell the two
    // apart.
    ucnv_setFallback(converter.get(), static_cast<UBool>(fallback));
    // By default ICU puts a substitute in place of what it cannot map. The stop callbacks turn
    // that into an error, which IcuEncode reports as an empty string and IcuDecode as 0.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    return converter;
}

// ICU's bytes for one character, or the empty string when it has none (ICU also leaves out
// default-ignorable characters it cannot map).
std::string IcuEncode(UConverter* converter, char32_t character) {
    UChar units[2];
    int32_t length = 0;
    // Writes one UTF-16 unit or a surrogate pair and advances length to match: U+1F600 becomes
    // D83D DE00 with length 2.
    U16_APPEND_UNSAFE(units, length, static_cast<UChar32>(character));
    char output[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t size = ucnv_fromUChars(converter, output, sizeof output, units, length, &status);
    // Resets the shared converter before the status is looked at, so a failed character has no
    // effect on the next one.
    ucnv_reset(converter);
    return U_FAILURE(status) ? std::string() : std::string(output, static_cast<std::size_t>(size));
}

// ICU's character for one whole code, or 0 when the code is not one character.
char32_t IcuDecode(UConverter* converter, std::string_view bytes) {
    // Room for more units than one character needs, so that a code which reads as several
    // characters is seen by its length and turned down below.
    UChar units[4];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, units, 4, bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &status);
    ucnv_reset(converter);
    // 0 stands for "no character" here. It would be ambiguous for the code of U+0000, but the
    // callers pass two-byte codes.
    if (U_FAILURE(status) || length == 0) return 0;
    const char32_t first = units[0];
    if (length == 1) return first;
    const char32_t second = units[1];
    const bool pair =
        length == 2 && first >= 0xD800 && first <= 0xDBFF && second >= 0xDC00 && second <= 0xDFFF;
    // Joins a surrogate pair: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 in hex. Two units
    // that are not a pair are two characters and give 0.
    return pair ? 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00) : 0;
}

// Covers the private-use area of the BMP, where Windows puts its user-defined and empty codes; the
// private-use planes 15 and 16 do not count.
constexpr bool IsPrivateUse(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

// The codes where GB18030 has a real character and Windows a private-use one, as ICU's
// windows-936-2000 and gb18030 (the 2005 edition) read them; the euro sign on A2E3 aside, which
// Windows writes as the single byte 80.
struct Gb18030Code {
    // The two raw bytes of the code, not hex, so it can be compared with Encode's output and used
    // as a map key.
    std::string code;
    char32_t windows;
    char32_t gb18030;
};
std::vector<Gb18030Code> Gb18030CodesOverPrivateUse() {
    const auto windows = OpenIcu("windows-936-2000", false);
    const auto gb18030 = OpenIcu("gb18030", false);
    std::vector<Gb18030Code> codes;
    // Walks the whole double-byte grid: 126 lead bytes by 190 trail bytes, 7F not being a trail
    // byte.
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const char32_t windowsCharacter = IcuDecode(windows.get(), code);
            const char32_t gb18030Character = IcuDecode(gb18030.get(), code);
            // A code the Windows converter cannot read comes back as 0, which is not private use,
            // so it drops out at the first condition. The euro test leaves A2E3 to U+E76C, as the
            // first table of cases expects.
            if (IsPrivateUse(windowsCharacter) && !IsPrivateUse(gb18030Character) &&
                gb18030Character != 0x20AC)
                codes.push_back({code, windowsCharacter, gb18030Character});
        }
    }
    return codes;
}

// One row for both directions. The text is raw UTF-8 and the bytes are upper-case hex without
// separators, because the tests compare them directly with what Hex returns.
struct TableCase {
    const char* name;
    std::string text;
    std::string bytes;  // hex
};

}  // namespace

TEST(CodePage, WindowsCharactersHaveWindowsBytes) {
    // The user-defined rows follow from counting. AAA1 to AFFE is 6 rows of 94 codes, 234 in hex,
    // so F8A1 starts at U+E234; its 7 rows hold 292 in hex and end at U+E4C5. From A140 a row has
    // 96 codes, so A3A0, the last of the third row, is E4C6 + 11F = E5E5.
    const TableCase cases[] = {
        {"ASCII stays ASCII", "Hello, world! 580", "48656C6C6F2C20776F726C642120353830"},
        {"common characters", "中文", "D6D0CEC4"},
        {"a whole sentence", "请输入预加密的信息.", "C7EBCAE4C8EBD4A4BCD3C3DCB5C4D0C5CFA22E"},
        {"euro sign is the single byte 80", Utf8(0x20AC), "80"},
        {"U+F8F5 is the single byte FF", Utf8(0xF8F5), "FF"},
        {"middle dot (GB2312 tables say U+30FB)", Utf8(0x00B7), "A1A4"},
        {"em dash (GB2312 tables say U+2015)", Utf8(0x2014), "A1AA"},
        {"horizontal bar", Utf8(0x2015), "A844"},
        {"fullwidth tilde", Utf8(0xFF5E), "A1AB"},
        {"fullwidth yen sign", Utf8(0xFFE5), "A3A4"},
        {"private use on A2E3, GB18030's euro code", Utf8(0xE76C), "A2E3"},
        {"private use on A6D9, U+FE10 in GB18030-2022", Utf8(0xE78D), "A6D9"},
        {"private use on FE51, kept by GB18030-2005", Utf8(0xE816), "FE51"},
        {"private use on FEA0, the last of the empty GBK codes", Utf8(0xE864), "FEA0"},
        {"first empty GBK code", Utf8(0xE766), "A2AB"},
        {"empty GBK code after GB2312's last row", Utf8(0xE810), "D7FA"},
        {"user-defined area AAA1-AFFE starts at U+E000", Utf8(0xE000), "AAA1"},
        {"user-defined area F8A1-FEFE starts at U+E234", Utf8(0xE234), "F8A1"},
        {"user-defined area F8A1-FEFE ends at U+E4C5", Utf8(0xE4C5), "FEFE"},
        {"user-defined area A140-A7A0 starts at U+E4C6", Utf8(0xE4C6), "A140"},
        {"user-defined area A140-A7A0 holds A3A0", Utf8(0xE5E5), "A3A0"},
        {"GB18030's U+2E81 on FE50, where Windows has U+E815", Utf8(0x2E81), "FE50"},
        {"GB18030's U+1E3F on A8BC, where Windows has U+E7C7", Utf8(0x1E3F), "A8BC"},
        {"GB18030's U+01F9 on A8BF", Utf8(0x01F9), "A8BF"},
        {"GB18030's U+303E on A989", Utf8(0x303E), "A989"},
        {"GB18030's U+2FFB on A995", Utf8(0x2FFB), "A995"},
        {"GB18030's U+4DAE on FE9F", Utf8(0x4DAE), "FE9F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(CodePage::Encode(c.text)), c.bytes);
        // The same row is checked backwards, which works because each of these characters owns its
        // code and no text here contains a line break.
        EXPECT_EQ(Hex(CodePage::Decode(FromHex(c.bytes))), Hex(c.text));
    }
}

// What Windows writes for characters code page 936 lacks: a look-alike's code where it has one.
// Those codes read back as the look-alike.
TEST(CodePage, WindowsBestFitWritesLookAlikes) {
    // A best fit does not come back, so a row needs a fourth field: superscript two is written as
    // 32, and 32 reads as the plain digit.
    struct Case {
        const char* name;
        char32_t character;
        const char* bytes;
        char32_t readBack;
    } cases[] = {
        {"yen sign as fullwidth yen sign", 0x00A5, "A3A4", 0xFFE5},
        {"pound sign as fullwidth pound sign", 0x00A3, "A1EA", 0xFFE1},
        {"superscript two as digit two", 0x00B2, "32", U'2'},
        {"broken bar as vertical line", 0x00A6, "7C", U'|'},
        {"soft hyphen as hyphen-minus", 0x00AD, "2D", U'-'},
        {"micro sign as Greek small mu", 0x00B5, "A6CC", 0x03BC},
        {"capital A with grave as small a with grave", 0x00C0, "A8A4", 0x00E0},
        {"ring operator as degree sign", 0x2218, "A1E3", 0x00B0},
        {"circled ideograph one as ideograph one", 0x3280, "D2BB", 0x4E00},
        {"CJK compatibility ideograph as its unified ideograph", 0xF900, "D84D", 0x8C48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(CodePage::Encode(Utf8(c.character))), c.bytes);
        EXPECT_EQ(Hex(CodePage::Decode(FromHex(c.bytes))), Hex(Utf8(c.readBack)));
    }
}

// Every code of Windows' table, in both directions, the codes GB18030 fills aside: there the
// code reads as GB18030's character, and Windows' private-use character takes its GB18030
// four-byte form.
TEST(CodePage, EveryWindowsCodeMatchesWindowsTable) {
    std::ifstream table(QUILLMERE_CP936_TABLE);
    ASSERT_TRUE(table) << QUILLMERE_CP936_TABLE;
    std::vector<unsigned> trails;
    // The order matters: 40 to 7E, then 80 to FE, is the order in which a table line lists its
    // characters, and the fields are matched to codes by position alone.
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
        if (trail != 0x7F) trails.push_back(trail);
    std::map<std::string, Gb18030Code> filledByGb18030;
    // Keyed by the raw bytes of the code, so the loop below can look up each table code as it
    // stands.
    for (const auto& filled : Gb18030CodesOverPrivateUse())
        filledByGb18030.emplace(filled.code, filled);
    // Pins the size of ICU's list. If an ICU with other tables gave more or fewer codes, the test
    // would stop here rather than quietly check a different set.
    ASSERT_EQ(filledByGb18030.size(), 81U);
    const auto gb18030 = OpenIcu("gb18030", false);

    std::size_t codes = 0;
    std::string line;
    // A data line starts with the word "single" or a lead byte in hex, followed by one hex code
    // point for each code in codeBytes. Empty lines and those starting with # are skipped.
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        std::vector<std::string> codeBytes;
        if (first == "single") {
            // The count-and-character form makes a one-byte string even for byte 00, which a C
            // string would turn into an empty one.
            for (unsigned byte = 0; byte < 0x80; ++byte)
                codeBytes.emplace_back(1, static_cast<char>(byte));
            codeBytes.emplace_back("\x80");
            codeBytes.emplace_back("\xFF");
        } else {
            for (const unsigned trail : trails)
                codeBytes.push_back(FromHex(first) + static_cast<char>(trail));
        }
        for (const auto& bytes : codeBytes) {
            std::string character;
            // A line with too few characters stops the test, since every later code on it would
            // lack its character.
            ASSERT_TRUE(fields >> character) << line.substr(0, 40);
            const auto windows = static_cast<char32_t>(std::stoul(character, nullptr, 16));
            SCOPED_TRACE("code " + Hex(bytes) + ", U+" + character);
            ++codes;
            if (const auto filled = filledByGb18030.find(bytes); filled != filledByGb18030.end()) {
                // First makes sure that ICU and the table agree on which private-use character
                // Windows has here; the three checks below mean nothing otherwise.
                ASSERT_EQ(filled->second.windows, windows);
                EXPECT_EQ(Hex(CodePage::Decode(bytes)), Hex(Utf8(filled->second.gb18030)));
                EXPECT_EQ(Hex(CodePage::Encode(Utf8(filled->second.gb18030))), Hex(bytes));
                // The displaced character must still be encodable. A8BC now belongs to U+1E3F, so
                // U+E7C7, which Windows has there, is written as 8135F437.
                EXPECT_EQ(Hex(CodePage::Encode(Utf8(windows))),
                          Hex(IcuEncode(gb18030.get(), windows)));
                continue;
            }
            EXPECT_EQ(Hex(CodePage::Decode(bytes)), Hex(Utf8(windows)));
            // LF is the one code in the table that does not return to its own byte: 0A decodes to
            // LF, but LF is encoded as CR LF.
            EXPECT_EQ(Hex(CodePage::Encode(Utf8(windows))), windows == U'\n' ? "0D0A" : Hex(bytes));
        }
    }
    // 130 single bytes plus 23940 double-byte codes. The total shows that no line was missing from
    // the table, which the loop by itself would not notice.
    EXPECT_EQ(codes, 130U + 126U * 190U);
}

// Every character against ICU, read independently of the tables the program is built from:
// Windows' own code where it has one (windows-936-2000), else Windows' best fit to a printable
// code (the same converter's fallbacks), else GB18030 (gb18030, the 2005 edition); GB18030 also
// wins on the codes it fills where Windows has private-use characters.
TEST(CodePage, EveryCharacterMatchesIcu) {
    const auto windows = OpenIcu("windows-936-2000", false);
    const auto windowsBestFit = OpenIcu("windows-936-2000", true);
    const auto gb18030 = OpenIcu("gb18030", false);
    std::map<char32_t, std::string> gb18030Wins;
    for (const auto& filled : Gb18030CodesOverPrivateUse()) {
        // Each filled code changes the answer for two characters: GB18030's takes the two-byte
        // code, and Windows' private-use one moves to four bytes.
        gb18030Wins[filled.gb18030] = filled.code;
        gb18030Wins[filled.windows] = IcuEncode(gb18030.get(), filled.windows);
    }
    std::size_t bestFits = 0;
    std::size_t checked = 0;
    // Every BMP code point, and supplementary ones in a stride that meets every plane.
    for (char32_t c = 0; c < 0x110000; c = c < 0x10000 ? c + 1 : c + 0x3F1) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string expected = IcuEncode(windows.get(), c);
        // Must come before the test for an empty string: the displaced private-use characters do
        // have a Windows code, so they would otherwise keep it.
        if (const auto wins = gb18030Wins.find(c); wins != gb18030Wins.end()) {
            expected = wins->second;
        } else if (expected.empty()) {
            const std::string bestFit = IcuEncode(windowsBestFit.get(), c);
            // A fallback to a control code, below 20, is not accepted as a look-alike; such a
            // character goes on to its GB18030 form.
            if (!bestFit.empty() && static_cast<unsigned char>(bestFit[0]) >= 0x20) {
                expected = bestFit;
                ++bestFits;
            } else {
                expected = IcuEncode(gb18030.get(), c);
                // What is left must have a four-byte form. An empty result, meaning that ICU has
                // no mapping, fails here instead of being compared as an expectation.
                ASSERT_EQ(expected.size(), 4U) << "U+" << Hex(Utf8(c));
            }
        }
        // ICU maps LF to the single byte 0A, while Encode writes line breaks as CR LF, so the
        // expectation is replaced last, whatever was chosen above.
        if (c == U'\n') expected = "\r\n";
        ASSERT_EQ(Hex(CodePage::Encode(Utf8(c))), Hex(expected)) << "U+" << Hex(Utf8(c));
        ++checked;
    }
    // The same number of best fits that EveryCharacterRoundTripsButBestFits expects in its table,
    // so the two sources have to agree on the count.
    EXPECT_EQ(bestFits, 412U);
    EXPECT_GT(checked, 63000U + 1000U);
}

TEST(CodePage, OtherCharactersHaveGb18030FourByteForms) {
    // Four-byte codes count in steps of 12600, 1260, 10 and 1. U+1F600 lies 62976 past U+10000,
    // which is 4, 9, 123 and 6 steps from 90308130, hence 9439FC36. In the BMP, characters with
    // two-byte codes are skipped: U+00E4 is 100 past U+0080, less nine such characters, so it is
    // code 91, 81308A31.
    struct Case {
        const char* name;
        char32_t character;
        const char* bytes;
    } cases[] = {
        {"first four-byte code", 0x0080, "81308130"},
        {"a with diaeresis", 0x00E4, "81308A31"},
        {"katakana middle dot", 0x30FB, "8139A739"},
        {"first CJK extension A character", 0x3400, "8139EE39"},
        {"byte-order mark inside a text", 0xFEFF, "84319533"},
        {"replacement character", 0xFFFD, "8431A437"},
        {"last BMP code point", 0xFFFF, "8431A439"},
        {"first supplementary code point", 0x10000, "90308130"},
        {"grinning face emoji", 0x1F600, "9439FC36"},
        {"first CJK extension B character", 0x20000, "95328236"},
        {"CJK extension B on FE51 in GB18030-2022", 0x20087, "95329031"},
        {"last code point", 0x10FFFF, "E3329A35"},
        {"U+E7C7, exchanged with U+1E3F in GB18030-2005", 0xE7C7, "8135F437"},
        {"U+E7C8, Windows' character on A8BF", 0xE7C8, "8336C830"},
        {"U+E815, Windows' character on FE50", 0xE815, "8336C934"},
        {"U+E863, Windows' character on FE9F", 0xE863, "8336CF39"},
        {"vertical comma keeps its GB18030-2005 code", 0xFE10, "84318236"},
        {"U+9FB4 keeps its GB18030-2005 code", 0x9FB4, "82359037"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(CodePage::Encode(Utf8(c.character))), c.bytes);
        EXPECT_EQ(Hex(CodePage::Decode(FromHex(c.bytes))), Hex(Utf8(c.character)));
    }
}

// glibc's GB18030 converter is a second oracle, independent of ICU: for the four-byte forms, and
// for every two-byte code both write, the 81 GB18030 fills included. glibc follows the 2022
// edition, which moved some characters onto codes Windows gives private-use characters; there
// our four-byte form must be the one glibc no longer uses.
TEST(CodePage, FormsAgreeWithGlibcGb18030) {
    // These counters keep the test from passing on nothing: the comparisons below depend on the
    // lengths of the results, so a converter that gave unexpected lengths could skip them.
    std::size_t fourByte = 0;
    std::size_t twoByte = 0;
    std::size_t movedIn2022 = 0;
    for (char32_t c = 0x80; c < 0x110000; c = c < 0x10000 ? c + 1 : c + 0x3F1) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string ours = CodePage::Encode(Utf8(c));
        const std::string glibc = GlibcGb18030(c);
        SCOPED_TRACE("U+" + Hex(Utf8(c)) + " glibc " + Hex(glibc));
        // Compared only if both sides use two bytes. A best fit such as U+00A5, two bytes here but
        // four in GB18030, is meant to differ and is passed over.
        if (ours.size() == 2 && glibc.size() == 2) {
            EXPECT_EQ(Hex(ours), Hex(glibc));
            ++twoByte;
        }
        if (ours.size() != 4) continue;
        ++fourByte;
        if (glibc.size() == 2) {
            // Reading glibc's two-byte code with our decoder shows who holds it here. For U+FE10
            // glibc's 2022 edition writes A6D9, which reads as U+E78D, so our four-byte 84318236
            // is right.
            const std::string windows = CodePage::Decode(glibc);
            ASSERT_EQ(windows.size(), 3U);
            // Undoes the three-byte UTF-8 form; the size check above makes the indexing valid. EE
            // 9E 8D gives E000 + 780 + D = E78D. Masking comes before shifting, so a signed char
            // does no harm.
            const auto privateUse = static_cast<char32_t>(
                (windows[0] & 0x0F) << 12 | (windows[1] & 0x3F) << 6 | (windows[2] & 0x3F));
            EXPECT_TRUE(IsPrivateUse(privateUse));
            ++movedIn2022;
        } else {
            // An empty glibc result also lands here and fails, so each four-byte form we write
            // needs a counterpart in glibc.
            EXPECT_EQ(Hex(ours), Hex(glibc));
        }
    }
    EXPECT_GT(fourByte, 39000U);
    EXPECT_GT(twoByte, 21000U);
    // None with glibc's 2005 edition; with the 2022 edition, the BMP characters it moved.
    EXPECT_TRUE(movedIn2022 == 0 || movedIn2022 == 18) << movedIn2022;
}

// Every character reads back as itself, but for Windows' best fits, which read back as their
// look-alike.
TEST(CodePage, EveryCharacterRoundTripsButBestFits) {
    std::ifstream table(QUILLMERE_BEST_FIT_TABLE);
    ASSERT_TRUE(table) << QUILLMERE_BEST_FIT_TABLE;
    std::set<char32_t> bestFits;
    for (std::string line; std::getline(table, line);)
        if (!line.empty() && line[0] != '#')
            bestFits.insert(static_cast<char32_t>(std::stoul(line, nullptr, 16)));
    ASSERT_EQ(bestFits.size(), 412U);

    // One text holds every character except surrogates and best fits. In code point order LF is
    // followed by U+000B and CR by U+000E, so no CR LF pair arises, which would read back as a
    // bare LF.
    std::string text;
    for (char32_t c = 0; c < 0x110000; ++c)
        if ((c < 0xD800 || c > 0xDFFF) && !bestFits.contains(c)) text += Utf8(c);
    const std::string back = CodePage::Decode(CodePage::Encode(text));
    // The strings run to megabytes, so they are compared directly and just eight bytes from the
    // first difference are printed.
    if (back != text) {
        std::size_t at = 0;
        while (at < back.size() && at < text.size() && back[at] == text[at]) ++at;
        FAIL() << "first difference at UTF-8 offset " << at << ": expected "
               << Hex(text.substr(at, 8)) << ", got " << Hex(back.substr(at, 8));
    }
    for (const char32_t c : bestFits) {
        const std::string once = CodePage::Decode(CodePage::Encode(Utf8(c)));
        // A best fit that came back unchanged would not belong in the table. The check after it
        // shows that the look-alike is stable: superscript two becomes 2, and 2 stays 2.
        EXPECT_NE(Hex(once), Hex(Utf8(c))) << "U+" << Hex(Utf8(c));
        EXPECT_EQ(Hex(CodePage::Decode(CodePage::Encode(once))), Hex(once)) << "U+" << Hex(Utf8(c));
    }
}

TEST(CodePage, LineBreaksAreCrLfInBytes) {
    // The encoder adds a CR only to an LF that has none before it, so CR LF is not doubled and a
    // lone CR is left alone.
    const TableCase encodeCases[] = {
        {"LF becomes CR LF", "a\nb", "610D0A62"},
        {"CR LF stays", "a\r\nb", "610D0A62"},
        {"lone CR stays", "a\rb", "610D62"},
        {"two LFs", "\n\n", "0D0A0D0A"},
        {"CR before CR LF", "\r\r\n", "0D0D0A"},
        {"LF before CR", "\n\r", "0D0A0D"},
        {"LF after a double-byte character", "中\n", "D6D00D0A"},
    };
    for (const auto& c : encodeCases) {
        SCOPED_TRACE(std::string("encode: ") + c.name);
        EXPECT_EQ(Hex(CodePage::Encode(c.text)), c.bytes);
    }
    // A table of its own, because the directions are not inverse: byte 0A alone reads as LF but LF
    // is written as 0D0A. Of 0D0D0A only the CR next to the LF goes, and the remaining CR LF is
    // not folded again.
    const TableCase decodeCases[] = {
        {"CR LF becomes LF", "a\nb", "610D0A62"},
        {"lone CR stays", "a\rb", "610D62"},
        {"lone LF stays", "a\nb", "610A62"},
        {"CR before CR LF", "\r\n", "0D0D0A"},
        {"LF CR", "\n\r", "0A0D"},
        {"CR LF after a double-byte character", "中\n", "D6D00D0A"},
    };
    for (const auto& c : decodeCases) {
        SCOPED_TRACE(std::string("decode: ") + c.name);
        EXPECT_EQ(Hex(CodePage::Decode(FromHex(c.bytes))), Hex(c.text));
    }
}

TEST(CodePage, BytesThatFormNoCharacterDecodeToReplacement) {
    const std::string replaced = Replacement;
    // A lead byte that cannot be completed is replaced alone and the byte after it is read afresh:
    // 81 30 81 20 gives U+FFFD, the digit 0, U+FFFD and a space. A complete four-byte code that
    // carries no character is consumed whole, so 8431A530 gives a single U+FFFD.
    const TableCase cases[] = {
        {"lead byte before a space", replaced + " A", "812041"},
        {"lead byte before CR LF", replaced + "\nA", "D60D0A41"},
        {"lead byte before DEL", replaced + "\x7F", "817F"},
        {"lead byte before byte FF", replaced + Utf8(0xF8F5), "81FF"},
        {"lead byte at the end", "A" + replaced, "41D6"},
        {"four-byte code with a bad third byte", replaced + "0 ", "813020"},
        {"four-byte code with a bad fourth byte", replaced + "0" + replaced + " ", "81308120"},
        {"four-byte code cut at the end", replaced + "0" + replaced, "813081"},
        {"lead and digit at the end", replaced + "5", "8135"},
        {"four-byte code between the BMP and U+10000", replaced, "8431A530"},
        {"four-byte code beyond U+10FFFF", replaced, "E3329A36"},
        {"last four-byte code", replaced + "x", "FE39FE3978"},
        {"text goes on after garbage", replaced + " " + replaced + "\n中文\n",
         "8120D60AD6D0CEC40D0A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(CodePage::Decode(FromHex(c.bytes))), Hex(c.text));
    }
}

TEST(CodePage, IllFormedUtf8EncodesAsReplacement) {
    const std::string replaced = Hex(ReplacementBytes);
    // One replacement stands for the longest start of a valid sequence. E4 B8 cut short is one,
    // but in E0 80 AF the 80 may not follow E0, so each byte counts. Some literals are split
    // because a hex escape would swallow a following A or B.
    const TableCase cases[] = {
        {"stray continuation byte",
         "A\x80"
         "B",
         "41" + replaced + "42"},
        {"sequence cut before ASCII",
         "\xE4\xB8"
         "A",
         replaced + "41"},
        {"sequence cut at the end", "A\xE4\xB8", "41" + replaced},
        {"four-byte sequence cut at the end", "\xF0\x9F\x98", replaced},
        {"overlong two-byte form", "\xC0\xAF", replaced + replaced},
        {"overlong three-byte form", "\xE0\x80\xAF", replaced + replaced + replaced},
        {"surrogate", "\xED\xA0\x80", replaced + replaced + replaced},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", replaced + replaced + replaced + replaced},
        {"byte F5", "\xF5", replaced},
        {"byte FF", "\xFF", replaced},
        {"text goes on after garbage", "\xE4\xB8\xE4\xB8\xAD\n", replaced + "D6D00D0A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(CodePage::Encode(c.text)), c.bytes);
    }
}

// Every way to cut a tricky text into two or three pieces converts as the whole text does.
TEST(CodePageStream, EverySplitEqualsWhole) {
    // The cuts fall inside CR LF pairs, multi-byte characters and broken sequences, where the
    // encoder has to remember something between pieces.
    const std::string encodeInputs[] = {
        "a\r\nb中文\xF0\x9F\x98\x80\r\n\xE2\x82\xAC\n\r",
        "\xE4\xB8\xE4\xB8\xAD\xF0\x9F\x98\n\xC0\r",
        "\r\r\n\n\xF4\x8F\xBF\xBF\xED\xA0\x80z",
    };
    // The second and third inputs end in a lone lead byte, E3 and D6, which cannot be judged until
    // Finish says that no more bytes follow.
    const std::string decodeInputs[] = {
        FromHex("610D0AD6D09439FC360D0A80FF8130813062"),
        FromHex("D681308120813081FE39FE390D0D0A8135F437E3"),
        FromHex("0D81300D0A84318236A2E3A8BC0DD6"),
    };
    // Takes a factory rather than a stream, so that each cut starts with a new one and a failure
    // cannot stem from the cut before it.
    const auto check = [](auto makeStream, auto whole, const std::string& input) {
        const std::string expected = whole(input);
        const std::string_view text = input;
        for (std::size_t first = 0; first <= text.size(); ++first) {
            // Starting second at first, and letting both reach the end, includes empty pieces in
            // each position; those cuts are the splits into two or one. The 18 bytes of the first
            // decode input give 190 cuts.
            for (std::size_t second = first; second <= text.size(); ++second) {
                auto stream = makeStream();
                const std::string got = ConvertInPieces(
                    stream, {text.substr(0, first), text.substr(first, second - first),
                             text.substr(second)});
                ASSERT_EQ(Hex(got), Hex(expected))
                    << "input " << Hex(input) << " cut at " << first << ", " << second;
            }
        }
    };
    for (const auto& input : encodeInputs)
        check([] { return CodePage::StreamEncoder{}; },
              [](const std::string& s) { return CodePage::Encode(s); }, input);
    for (const auto& input : decodeInputs)
        check([] { return CodePage::StreamDecoder{}; },
              [](const std::string& s) { return CodePage::Decode(s); }, input);
}

// A byte-order mark is dropped only at the start of a text, whole or however it arrives in
// pieces, and only when asked for.
TEST(CodePageStream, LeadingByteOrderMarkIsDropped) {
    const std::string replaced = Hex(ReplacementBytes);
    const std::string markBytes = "84319533";  // U+FEFF in the text
    // EF BB may still become a mark, so the encoder cannot settle it until the next byte or the
    // end. Followed by BE it is U+FEFE, an ordinary character that must come out whole.
    const TableCase cases[] = {
        {"mark before a key",
         "\xEF\xBB\xBF"
         "580\r\n",
         "3538300D0A"},
        {"no mark", "580", "353830"},
        {"the mark alone", "\xEF\xBB\xBF", ""},
        {"a second mark stays",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a",
         markBytes + "61"},
        {"a mark inside the text stays", "a\xEF\xBB\xBF", "61" + markBytes},
        {"the start of a mark is ill-formed text", "\xEF\xBB", replaced},
        {"the start of a mark before text",
         "\xEF\xBB"
         "a",
         replaced + "61"},
        {"another character of the same block", "\xEF\xBB\xBE", "84319532"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two routes must give the same bytes: removing the mark from the whole text first, and
        // letting the stream encoder drop it.
        EXPECT_EQ(Hex(CodePage::Encode(CodePage::WithoutByteOrderMark(c.text))), c.bytes);
        const std::string_view text = c.text;
        // Shared by all cuts of a case, so Finish must also bring back the start-of-text state;
        // otherwise the mark would be kept from the second text on.
        CodePage::StreamEncoder encoder(CodePage::LeadingByteOrderMark::Drop);
        for (std::size_t first = 0; first <= text.size(); ++first) {
            for (std::size_t second = first; second <= text.size(); ++second) {
                const std::string got = ConvertInPieces(
                    encoder, {text.substr(0, first), text.substr(first, second - first),
                              text.substr(second)});
                ASSERT_EQ(Hex(got), c.bytes) << "cut at " << first << ", " << second;
            }
        }
    }
    // Without the argument the encoder keeps the mark as text, even when it arrives in two pieces.
    CodePage::StreamEncoder keeping;
    EXPECT_EQ(Hex(ConvertInPieces(keeping, {"\xEF",
                                            "\xBB\xBF"
                                            "a"})),
              markBytes + "61");
}

// Random texts of awkward units cut into random pieces, empty pieces included, through one
// encoder and one decoder reused from text to text.
TEST(CodePageStream, RandomPiecesEqualWhole) {
    auto generator = TestSupport::SeededGenerator("RandomPiecesEqualWhole");
    // The same text goes to both converters, so the units mix UTF-8 with code-page bytes, and much
    // of it is ill-formed for one side or the other. Some complete each other: 81 30 81 followed
    // by the digit 0 is a valid four-byte code.
    const std::string units[] = {"a",
                                 "\r",
                                 "\n",
                                 "\r\n",
                                 "中",
                                 "€",
                                 "\xF0\x9F\x98\x80",
                                 "\xE4\xB8",
                                 "\x80",
                                 "\xD6",
                                 "\x81\x30",
                                 "\x81\x30\x81",
                                 "\x94\x39\xFC\x36",
                                 "\xFF",
                                 "0",
                                 "\x7F"};
    CodePage::StreamEncoder encoder;
    CodePage::StreamDecoder decoder;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t count = generator() % 60;
        for (std::size_t i = 0; i < count; ++i) text += units[generator() % std::size(units)];
        std::vector<std::string_view> pieces;
        for (std::size_t at = 0; at < text.size();) {
            // A size of 0 adds an empty piece and leaves the position where it is, so the loop
            // simply draws again. The minimum keeps the last piece inside the text.
            const std::size_t size = std::min<std::size_t>(generator() % 6, text.size() - at);
            pieces.push_back(std::string_view(text).substr(at, size));
            at += size;
        }
        // An empty text has no pieces, so here Finish alone must give an empty result and leave
        // the shared streams usable for the next round.
        ASSERT_EQ(Hex(ConvertInPieces(encoder, pieces)), Hex(CodePage::Encode(text)))
            << "text " << Hex(text);
        ASSERT_EQ(Hex(ConvertInPieces(decoder, pieces)), Hex(CodePage::Decode(text)))
            << "text " << Hex(text);
    }
}

// The output bounds (checked by ConvertInPieces) hold for the inputs that grow most: ill-formed
// UTF-8, four bytes each, and the code-page byte FF, three bytes of UTF-8, after held bytes that
// turn out ill-formed too.
TEST(CodePageStream, OutputStaysWithinMaxOutputSize) {
    const std::string bytesFF(64, '\xFF');
    CodePage::StreamEncoder encoder;
    CodePage::StreamDecoder decoder;
    // E4 is held as a possible start of a character, and the first FF shows that it is none. So
    // the second piece yields 65 replacements from 64 bytes, 260 bytes in all.
    EXPECT_EQ(ConvertInPieces(encoder, {"\xE4", bytesFF}).size(), 4U * 65);
    // 81 30 81 FF: U+FFFD, '0', U+FFFD (81 FF), then U+F8F5 for every FF.
    EXPECT_EQ(ConvertInPieces(decoder, {"\x81\x30\x81", bytesFF}).size(), 3U + 1 + 3 + 3U * 64);
}
