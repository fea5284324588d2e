// The exchange format as every face meets it: one table for trimming and for the white space of
// pasted cipher text, the streams against the cipher core's whole-text functions for every way a
// text can be cut into pieces, and the verdict on every kind of cipher text in both encodings.

#include "ExchangeFormat.h"

#include "CodePage.h"
#include "TestSupport.h"
#include "Unit_DESCrypt.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;
using ExchangeFormat::Verdict;
using TestSupport::Hex;

namespace {

// Only ASCII hex digits are passed in here, so the result does not depend on how a locale maps
// bytes above 127.
std::string LowerCase(std::string text) {
    // The cast to unsigned char comes first because std::tolower is undefined for negative values
    // other than EOF, and a plain char may be signed.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Sizes of the pieces a text is fed in, from one byte to more than a batch of the widest engine
// form (512 blocks).
const std::size_t PieceSizes[] = {1, 2, 3, 7, 8, 9, 16, 17, 4096, 10000};

using ExchangeFormat::Encoding;

// Feeds the message through one encryptor, so state carried from piece to piece is exercised as a
// caller would exercise it. pieceSize must not be zero, or the loop would never advance. The last
// piece may be shorter, since substr clips at the end of the view.
std::string EncryptInPieces(std::string_view message, std::string_view password,
                            std::size_t pieceSize, Encoding encoding = Encoding::CodePage) {
    ExchangeFormat::MessageEncryptor encryptor(ExchangeFormat::KeyOf(password, encoding), encoding);
    std::string hex;
    // An empty message skips this loop altogether, so its block of fill has to come from Finish
    // alone.
    for (std::size_t at = 0; at < message.size(); at += pieceSize)
        encryptor.Feed(message.substr(at, pieceSize), hex);
    // Finish has to follow the last Feed: a message whose length is no multiple of eight leaves a
    // short block that can be filled with zeros only once the end is known.
    encryptor.Finish(hex);
    return hex;
}

// The deciphering counterpart of EncryptInPieces. A piece here counts characters of the hex text,
// white space included, so an odd size can cut between the two digits of a byte as well as inside
// a block.
ExchangeFormat::DecryptedMessage DecryptInPieces(std::string_view hex, std::string_view password,
                                                 std::size_t pieceSize,
                                                 Encoding encoding = Encoding::CodePage) {
    ExchangeFormat::MessageDecryptor decryptor(ExchangeFormat::KeyOf(password, encoding), encoding);
    ExchangeFormat::DecryptedMessage result;
    for (std::size_t at = 0; at < hex.size(); at += pieceSize)
        decryptor.Feed(hex.substr(at, pieceSize), result.message);
    // Finish receives the message as well because held-back text may still have to be appended.
    // The verdict is taken here, after the last piece, since faults such as an incomplete block
    // show only at the end.
    result.verdict = decryptor.Finish(result.message);
    result.badByte = decryptor.FirstBadByte();
    return result;
}

}  // namespace

TEST(ExchangeFormat, TrimDropsOnlyBytesUpTo32AtBothEnds) {
    // Literals such as "\x7F" "abc" are split because a hex escape takes in every hex digit after
    // it, and a, b and c are hex digits. The s suffix keeps a NUL inside the string; without it
    // the literal would end there.
    const struct {
        const char* name;
        std::string input;
        std::string trimmed;
    } cases[] = {
        {"empty", "", ""},
        {"nothing to trim", "580", "580"},
        {"line break of a key file", "580\n", "580"},
        {"blanks and line breaks only", " \t\r\n \r\n", ""},
        {"inner blanks stay", " a b\r\nc ", "a b\r\nc"},
        {"every control byte and NUL", "\0\x01\x1F abc\x20\x0B"s, "abc"},
        {"DEL is no blank",
         "\x7F"
         "abc\x7F",
         "\x7F"
         "abc\x7F"},
        {"GBK ideographic space is a character",
         "\xA1\xA1"
         "abc\xA1\xA1",
         "\xA1\xA1"
         "abc\xA1\xA1"},
        {"double-byte character at the end is kept whole", "\xC7\xEB\r\n", "\xC7\xEB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as hex so that a failure shows control bytes and halves of double-byte
        // characters legibly.
        EXPECT_EQ(Hex(ExchangeFormat::Trim(c.input)), Hex(c.trimmed));
    }
}

// The key verdict judges the field as typed: only no byte at all is Empty.
TEST(ExchangeFormat, KeyVerdictTellsEmptyFromBlank) {
    using ExchangeFormat::KeyVerdict;
    // " 580\n" is Usable although it has blanks around it: one byte above 32 is enough. "\x01\0"
    // is Blank, not Empty, because its bytes count even though trimming would leave nothing.
    const struct {
        const char* name;
        std::string key;
        KeyVerdict verdict;
    } cases[] = {
        {"no byte", "", KeyVerdict::Empty},
        {"one blank", " ", KeyVerdict::Blank},
        {"blanks, tab and line breaks", " \t\r\n", KeyVerdict::Blank},
        {"a control byte and NUL", "\x01\0"s, KeyVerdict::Blank},
        {"the default key", "580", KeyVerdict::Usable},
        {"blanks around a key", " 580\n", KeyVerdict::Usable},
        {"DEL is no blank", "\x7F", KeyVerdict::Usable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing names makes a failure print words instead of enum numbers. It tells two
        // verdicts apart only as long as their names differ.
        EXPECT_EQ(ExchangeFormat::KeyVerdictName(ExchangeFormat::KeyVerdictOf(c.key)),
                  ExchangeFormat::KeyVerdictName(c.verdict));
    }
}

// A walk passes white space and digits up to the digits it wants, stops before any other byte,
// and hands over the digits it passed in the order the text holds them, either way.
TEST(ExchangeFormat, WalkDigitsStopsWhereTheReaderWould) {
    using ExchangeFormat::Direction;
    // In the first row the walk passes A, blank, B, CR, LF and C: six bytes for three digits. It
    // ends on the last wanted digit, so "AB  CD" with two wanted gives length 2 and leaves the
    // blanks unread.
    const struct {
        const char* name;
        std::string text;
        std::size_t wanted;
        Direction direction;
        // Bytes passed from the end where the walk starts, white space included. Backward over
        // "ABC D\n" for two digits passes LF, D, blank and C, which makes 4.
        std::size_t length;
        std::string digits;
        // True only when a byte that is neither digit nor white space ended the walk. Running out
        // of text, as "a b" does with four digits wanted, leaves it false, and so does wanting no
        // digits in front of an "x".
        bool stopped;
    } cases[] = {
        {"forward through blanks", "A B\r\nCD", 3, Direction::Forward, 6, "ABC", false},
        {"forward, no blank after the last", "AB  CD", 2, Direction::Forward, 2, "AB", false},
        {"forward to a bad byte", "A\tBxCD", 4, Direction::Forward, 3, "AB", true},
        {"forward, text too short", "a b", 4, Direction::Forward, 3, "ab", false},
        {"forward, nothing wanted", "x", 0, Direction::Forward, 0, "", false},
        {"backward through blanks", "ABC D\n", 2, Direction::Backward, 4, "CD", false},
        {"backward to a bad byte", "AxB C", 3, Direction::Backward, 3, "BC", true},
        {"backward over a lone digit", "F", 1, Direction::Backward, 1, "F", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The room is exactly as long as the digits wanted and is filled with a character that is
        // no digit, so a place wrongly left unwritten shows up in the comparison. "AxB C" read
        // backward for three digits should leave "-BC".
        std::string digits(c.wanted, '-');
        const ExchangeFormat::DigitWalk walk =
            ExchangeFormat::WalkDigits(c.text, c.wanted, c.direction, digits.data());
        EXPECT_EQ(walk.length, c.length);
        EXPECT_EQ(walk.stopped, c.stopped);
        // This has to end the test on a mismatch: the backward branch subtracts walk.digits from
        // c.wanted, and a count above c.wanted would wrap around and make substr throw.
        ASSERT_EQ(walk.digits, c.digits.size());
        // Backward, the digits passed fill the end of the room.
        const std::string passed = c.direction == Direction::Forward
                                       ? digits.substr(0, walk.digits)
                                       : digits.substr(c.wanted - walk.digits);
        EXPECT_EQ(passed, c.digits);
    }
}

// The white space of pasted cipher text, and what else makes it malformed, as the window's
// every face reads it.
TEST(ExchangeFormat, PastedHexSkipsWhiteSpaceAndRefusesAnythingElse) {
    // Four bytes of GBK and line break plus 20 of ASCII make 24 bytes, exactly three blocks and so
    // 48 digits. The rows below cut the cipher text at fixed places and rely on that length.
    const std::string message = "\xC7\xEB\r\nmessage of two lines";
    const std::string password = "580";
    const std::string hex = TestSupport::OpenSslEncryptTextToHex(message, password);
    ASSERT_EQ(hex.size(), 48U);
    const struct {
        const char* name;
        std::string pasted;
        // No value means that the paste must be refused, either as NotHex or as Empty. A value is
        // the text expected even if the verdict is not Whole.
        std::optional<std::string> expected;
    } cases[] = {
        {"as copied", hex, message},
        {"lower case", LowerCase(hex), message},
        {"trailing line break", hex + "\r\n", message},
        {"leading tab", "\t" + hex, message},
        {"vertical tab and form feed", hex.substr(0, 5) + "\v" + hex.substr(5) + "\f", message},
        {"wrapped every 16 digits",
         hex.substr(0, 16) + "\n" + hex.substr(16, 16) + "\r\n" + hex.substr(32), message},
        {"groups of four", hex.substr(0, 4) + " " + hex.substr(4, 4) + "  " + hex.substr(8),
         message},
        {"odd digit count", "AB C", TestSupport::OpenSslDecryptHexToText("ABC", password)},
        {"a letter beyond F", hex.substr(0, 10) + "G" + hex.substr(11), std::nullopt},
        {"a comma", hex + ",", std::nullopt},
        {"NUL", hex.substr(0, 16) + "\0"s + hex.substr(16), std::nullopt},
        {"an ideographic space", hex + "\xA1\xA1", std::nullopt},
        {"a full-width digit", "\xA3\xB0" + hex, std::nullopt},
        {"white space only", " \r\n\t", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExchangeFormat::DecryptedMessage decrypted = ExchangeFormat::DecryptMessage(
            c.pasted, ExchangeFormat::KeyOf(password, Encoding::CodePage), Encoding::CodePage);
        // Any verdict except these two counts as read. The row "AB C" needs this: three digits are
        // no whole block, yet its text is still deciphered and compared with the reference.
        const bool read =
            decrypted.verdict != Verdict::NotHex && decrypted.verdict != Verdict::Empty;
        // Ends the test on a mismatch, because the next check dereferences c.expected, which is
        // empty for the refused rows.
        ASSERT_EQ(read, c.expected.has_value());
        if (read) {
            EXPECT_EQ(Hex(decrypted.message), Hex(*c.expected));
        }
    }
    // The counter is an int because a char could not count to 256 and the loop would not end. The
    // six characters are spelled out instead of asking std::isspace, whose answer depends on the
    // locale.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool space =
            c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
        EXPECT_EQ(ExchangeFormat::IsWhiteSpace(c), space) << "byte " << byte;
    }
}

TEST(ExchangeFormat, StreamsEqualTheWholeTextFunctionsInPiecesOfAnySize) {
    auto generator =
        TestSupport::SeededGenerator("StreamsEqualTheWholeTextFunctionsInPiecesOfAnySize");
    // The first twelve rounds take 0 to 39 bytes, where fill and short blocks matter most; the
    // others take up to 12307 bytes. Rounds 0, 5, 10, 15 and 20 use the empty password.
    for (int round = 0; round < 24; ++round) {
        // Lengths around and beyond several batches of the widest engine form.
        const std::size_t length = round < 12 ? generator() % 40 : generator() % (3 * 4096 + 20);
        std::string message(length, '\0');
        // Zero bytes are allowed here, so deciphering need not give the message back. The expected
        // text is therefore taken from the reference functions and not from the message.
        for (auto& byte : message) byte = static_cast<char>(generator() % 256);
        const std::string password = round % 5 == 0 ? "" : "key " + std::to_string(round);
        const std::string hex = TestSupport::OpenSslEncryptTextToHex(message, password);
        // Hex of any case and with white space, as a paste brings it; sometimes cut short.
        std::string pasted;
        // In every third round any number of digits from none to all is kept, so the cut can fall
        // inside a block or between the two digits of a byte.
        const std::size_t kept = round % 3 == 0 ? generator() % (hex.size() + 1) : hex.size();
        for (std::size_t i = 0; i < kept; ++i) {
            // White space goes in front of a digit about once in eight, and may split a pair. It
            // is not counted in kept, which is why the reference below reads the clean digits.
            if (generator() % 8 == 0) pasted += " \t\r\n\v\f"[generator() % 6];
            pasted += generator() % 2 ? hex[i] : static_cast<char>(std::tolower(hex[i]));
        }
        const std::string text =
            TestSupport::OpenSslDecryptHexToText(hex.substr(0, kept), password);
        // The same message and paste run through each size. Sizes such as 3, 7 and 17 move the cut
        // through the blocks, while 8 and 16 keep cutting message blocks at their edges.
        for (const std::size_t pieceSize : PieceSizes) {
            SCOPED_TRACE("round " + std::to_string(round) + ", length " + std::to_string(length) +
                         ", piece size " + std::to_string(pieceSize));
            ASSERT_EQ(EncryptInPieces(message, password, pieceSize), hex);
            const auto decrypted = DecryptInPieces(pasted, password, pieceSize);
            // The verdict itself is not checked, since random bytes and cut digits make it differ
            // from round to round. What holds in each round is that no byte is refused.
            ASSERT_FALSE(decrypted.badByte);
            ASSERT_EQ(Hex(decrypted.message), Hex(text));
        }
    }
}

// Fixes the order in which faults win when a cipher text has several, and shows which of them
// depend on the encoding.
TEST(ExchangeFormat, DecryptorTellsWhatTheCipherTextLookedLike) {
    const std::string key = "580";
    const auto cipherOf = [&](std::string_view plain) {
        return TestSupport::OpenSslEncryptTextToHex(plain, key);
    };
    const std::string whole = cipherOf("a message of three blocks, no more");
    // A bad byte outranks the lack of digits, as " x" shows, and an incomplete block outranks
    // faults of the text. "\x01\0z" has both a control character and data after the end: Text
    // reports the former, while CodePage does not judge characters and reports the latter. A whole
    // block lost stays Whole, because each block deciphers by itself and the gap leaves no trace.
    const struct {
        const char* name;
        std::string hex;
        // Zero bytes after the end are fill however many there are, so 16 of them are Whole. A
        // later nonzero byte makes it DataAfterEnd, even in another block, so the decryptor must
        // remember across blocks that the text has ended.
        Verdict text;  // in each encoding
        Verdict codePage;
    } cases[] = {
        {"whole", whole, Verdict::Whole, Verdict::Whole},
        {"one block of fill only", cipherOf(""), Verdict::Whole, Verdict::Whole},
        {"no digits", " \r\n", Verdict::Empty, Verdict::Empty},
        {"a byte that is no digit", whole + "G", Verdict::NotHex, Verdict::NotHex},
        {"no digits, then a bad byte", " x", Verdict::NotHex, Verdict::NotHex},
        {"one digit lost", whole.substr(1), Verdict::NotWholeBlocks, Verdict::NotWholeBlocks},
        {"one digit added", whole + "0", Verdict::NotWholeBlocks, Verdict::NotWholeBlocks},
        {"a block lost", whole.substr(16), Verdict::Whole, Verdict::Whole},
        {"a zero byte, then more text", cipherOf("ab\0cd"s), Verdict::DataAfterEnd,
         Verdict::DataAfterEnd},
        {"a block of zero bytes, then a block of text", cipherOf(std::string(8, '\0') + "text"),
         Verdict::DataAfterEnd, Verdict::DataAfterEnd},
        {"zero bytes only", cipherOf(std::string(16, '\0')), Verdict::Whole, Verdict::Whole},
        {"a lead byte with no trail", cipherOf("ab\xD6"), Verdict::NotText, Verdict::Whole},
        {"a lead byte, then a zero byte", cipherOf("\xD6\0\0"s), Verdict::NotText, Verdict::Whole},
        {"an escape sequence", cipherOf("\x1B[2J"), Verdict::ControlCharacters, Verdict::Whole},
        {"a C1 control", cipherOf("A" + CodePage::Encode("\xC2\x9B") + "[31mX"),
         Verdict::ControlCharacters, Verdict::Whole},
        {"a bad text, then bytes after the end", cipherOf("\x01\0z"s), Verdict::ControlCharacters,
         Verdict::DataAfterEnd},
        {"the digit count outranks the text", cipherOf("\x01 two blocks").substr(1),
         Verdict::NotWholeBlocks, Verdict::NotWholeBlocks},
    };
    for (const auto& c : cases) {
        // One byte at a time puts a cut at each possible place, five drifts through pairs and
        // blocks, and 4096 hands over each of these texts in one piece. The verdict must not
        // depend on the cut.
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", piece size " + std::to_string(pieceSize));
            EXPECT_EQ(
                static_cast<int>(DecryptInPieces(c.hex, key, pieceSize, Encoding::Text).verdict),
                static_cast<int>(c.text));
            EXPECT_EQ(static_cast<int>(DecryptInPieces(c.hex, key, pieceSize).verdict),
                      static_cast<int>(c.codePage));
        }
    }
}

// A face that stops at the first fault never passes on a control character; one that shows the
// whole text gets every character, the faulty ones included.
TEST(ExchangeFormat, AssemblerStopsAtTheFirstFaultWhenAsked) {
    // The fault sits in the middle, with good text on both sides, and zero bytes follow as fill.
    // The s suffix keeps them in the string.
    const std::string bytes = "safe\x1B[2Jmore\0\0\0\0\0\0"s;
    for (const bool stopAtFault : {false, true}) {
        // With 16 the good text and the escape arrive in one Feed, with 1 in separate calls. The
        // four characters before the fault have to come through either way.
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{3}, std::size_t{16}}) {
            SCOPED_TRACE("stop " + std::to_string(stopAtFault) + ", piece size " +
                         std::to_string(pieceSize));
            ExchangeFormat::MessageAssembler assembler(Encoding::Text);
            std::string message;
            for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
                const std::string_view piece = std::string_view(bytes).substr(at, pieceSize);
                // The assembler takes deciphered bytes, not hex, so this test needs no key or
                // cipher. The view points into bytes, which outlives the call.
                assembler.Feed({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()},
                               message, stopAtFault);
            }
            const Verdict verdict = assembler.Finish(32, std::nullopt, message, stopAtFault);
            EXPECT_EQ(static_cast<int>(verdict), static_cast<int>(Verdict::ControlCharacters));
            // Stopping drops the fault and what follows it, also in later pieces. Without stopping
            // the escape passes through, but the closing zero bytes are still left out, while the
            // verdict is the same both times.
            EXPECT_EQ(message, stopAtFault ? "safe" : "safe\x1B[2Jmore");
        }
    }
}

TEST(ExchangeFormat, DecryptorNamesTheFirstBadByte) {
    const struct {
        const char* name;
        std::string hex;
        // Counts bytes of the hex text from its very start, across pieces and with white space
        // included. In "01 23\n45x7" six digits, a blank and a line feed come before the x, so its
        // offset is 8.
        std::uint64_t offset;
        // Unsigned, so that 0xEF compares as 239 and not as a negative char. That row has three
        // bad bytes in a row, and the first must be the one kept.
        unsigned char value;
    } cases[] = {
        {"letter beyond F", "0123456789ABCDEFG", 16, 'G'},
        {"after white space", "01 23\n45x7", 8, 'x'},
        {"low digit of a pair", "0Z", 1, 'Z'},
        {"byte above 127", "AB\xEF\xBC\x91", 2, 0xEF},
        {"NUL", "AB\0"s, 2, 0},
    };
    for (const auto& c : cases) {
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", piece size " + std::to_string(pieceSize));
            const auto decrypted = DecryptInPieces(c.hex, "k", pieceSize);
            EXPECT_EQ(static_cast<int>(decrypted.verdict), static_cast<int>(Verdict::NotHex));
            // Ends the test if no bad byte was recorded, since the next two lines dereference it.
            ASSERT_TRUE(decrypted.badByte);
            EXPECT_EQ(decrypted.badByte->offset, c.offset);
            EXPECT_EQ(decrypted.badByte->value, c.value);
        }
    }
}

// Text goes in as the codec writes it, a leading byte-order mark left out, and comes back as
// UTF-8 with LF line breaks; the password is converted and trimmed the same way.
TEST(ExchangeFormat, TextMessagesCrossInCodePage936) {
    // Builds the long row from one short text in both encodings, so the expected bytes stay in
    // step with the message.
    const auto repeated = [](std::string_view text, std::size_t times) {
        std::string whole;
        for (std::size_t i = 0; i < times; ++i) whole += text;
        return whole;
    };
    // A line feed becomes CR LF on the way in and a line feed again on the way back. The yen sign
    // is not restored: it is written as A3 A4, which reads back as the full-width sign, so message
    // and back are separate columns.
    const struct {
        const char* name;
        std::string message;
        std::string codePage;  // what is enciphered
        std::string back;      // what deciphering gives
    } cases[] = {
        {"ASCII", "hello", "hello", "hello"},
        {"Chinese with a line break", "请\n输入", "\xC7\xEB\r\n\xCA\xE4\xC8\xEB", "请\n输入"},
        {"yen and superscript two take Windows' look-alikes", "¥²",
         "\xA3\xA4"
         "2",
         "￥2"},
        {"an emoji in four bytes", "😀", "\x94\x39\xFC\x36", "😀"},
        {"U+2E81 on FE 50", "\xE2\xBA\x81", "\xFE\x50", "\xE2\xBA\x81"},
        {"a leading byte-order mark is dropped", "\xEF\xBB\xBFhi", "hi", "hi"},
        {"empty", "", "", ""},
        // More code-page bytes than three stages, and UTF-8 slices cut inside characters.
        {"several stages of Chinese and line breaks", repeated("请\n输入", 1601),
         repeated("\xC7\xEB\r\n\xCA\xE4\xC8\xEB", 1601), repeated("请\n输入", 1601)},
    };
    for (const auto& c : cases) {
        // The long row repeats ten UTF-8 bytes, so a cut after 4096 falls six bytes into a
        // repetition, inside the second character. The one-byte pieces also make the codec
        // recognise a byte-order mark spread over three calls.
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", piece size " + std::to_string(pieceSize));
            // The password goes in with a blank and a line break around it, whereas deciphering
            // below uses it bare. Both must lead to the same key.
            const std::string hex =
                EncryptInPieces(c.message, " 密码\n", pieceSize, Encoding::Text);
            // The reference gets message and password already in code-page bytes, so a mistake
            // made alike in encoding and decoding cannot cancel out and pass.
            EXPECT_EQ(hex, TestSupport::OpenSslEncryptTextToHex(c.codePage, "\xC3\xDC\xC2\xEB"));
            const auto decrypted = DecryptInPieces(hex, "密码", pieceSize, Encoding::Text);
            EXPECT_EQ(static_cast<int>(decrypted.verdict), static_cast<int>(Verdict::Whole));
            EXPECT_EQ(Hex(decrypted.message), Hex(c.back));
        }
    }
}

TEST(ExchangeFormat, EncoderNamesWhatNoFaceCanCarryBack) {
    using ExchangeFormat::MessageFault;
    // Offsets count bytes of the message as given, not characters: the C1 control after one
    // Chinese character is at 3. An unfinished sequence is reported where it begins, so
    // "ab\xE8\xAF" gives 2. A zero byte counts as ZeroByte and not as a control character.
    const struct {
        const char* name;
        std::string message;
        Encoding encoding;
        std::optional<std::uint64_t> zeroByte;
        std::optional<std::uint64_t> nonUtf8Byte;
        std::optional<std::uint64_t> controlAt;
        // Compared only where controlAt has a value; the 0 in the other rows is a filler.
        char32_t control;
        // The lowest offset wins, not a fixed rank of faults: "\xFF\0" gives NotUtf8 because 0
        // comes before 1, and "\0\x1B" gives ZeroByte for the same reason.
        std::optional<MessageFault> first;  // at the lowest of the offsets
    } cases[] = {
        {"clean text", "abc 请\t\r\n", Encoding::Text, {}, {}, {}, 0, {}},
        {"a zero byte", "ab\0c\0"s, Encoding::Text, 2, {}, {}, 0, MessageFault::ZeroByte},
        {"a stray continuation byte",
         "abc\x80",
         Encoding::Text,
         {},
         3,
         {},
         0,
         MessageFault::NotUtf8},
        {"a sequence cut short at the end",
         "ab\xE8\xAF",
         Encoding::Text,
         {},
         2,
         {},
         0,
         MessageFault::NotUtf8},
        {"both", "\xFF\0"s, Encoding::Text, 1, 0, {}, 0, MessageFault::NotUtf8},
        {"escape", "ok\x1B[31m", Encoding::Text, {}, {}, 2, 0x1B, MessageFault::ControlCharacter},
        {"bell", "\a", Encoding::Text, {}, {}, 0, 0x07, MessageFault::ControlCharacter},
        {"delete", "a\x7F", Encoding::Text, {}, {}, 1, 0x7F, MessageFault::ControlCharacter},
        {"next line, C1",
         "你\xC2\x85",
         Encoding::Text,
         {},
         {},
         3,
         0x85,
         MessageFault::ControlCharacter},
        {"control sequence introducer, C1",
         "\xC2\x9B",
         Encoding::Text,
         {},
         {},
         0,
         0x9B,
         MessageFault::ControlCharacter},
        {"no-break space is no control", "a\xC2\xA0", Encoding::Text, {}, {}, {}, 0, {}},
        {"a control character after a zero byte",
         "\0\x1B"s,
         Encoding::Text,
         0,
         {},
         1,
         0x1B,
         MessageFault::ZeroByte},
        {"code-page bytes are never UTF-8",
         "\xC7\xEB\0"s,
         Encoding::CodePage,
         2,
         {},
         {},
         0,
         MessageFault::ZeroByte},
        {"nor judged as text", "\x1B\x7F", Encoding::CodePage, {}, {}, {}, 0, {}},
    };
    for (const auto& c : cases) {
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + ", piece size " + std::to_string(pieceSize));
            ExchangeFormat::MessageEncryptor encryptor(ExchangeFormat::KeyOf("k", c.encoding),
                                                       c.encoding);
            std::string hex;
            for (std::size_t at = 0; at < c.message.size(); at += pieceSize)
                encryptor.Feed(std::string_view(c.message).substr(at, pieceSize), hex);
            // The faults are read only after Finish, since a UTF-8 sequence cut short by the end
            // of the message cannot be told from one still waiting for its next piece.
            encryptor.Finish(hex);
            const ExchangeFormat::MessageFaults& faults = encryptor.Faults();
            EXPECT_EQ(faults.firstZeroByte, c.zeroByte);
            EXPECT_EQ(faults.firstNonUtf8Byte, c.nonUtf8Byte);
            ASSERT_EQ(faults.firstControlCharacter.has_value(), c.controlAt.has_value());
            if (c.controlAt) {
                EXPECT_EQ(faults.firstControlCharacter->offset, *c.controlAt);
                EXPECT_EQ(faults.firstControlCharacter->codePoint, c.control);
            }
            const auto first = ExchangeFormat::FirstMessageFault(faults);
            ASSERT_EQ(first.has_value(), c.first.has_value());
            if (first) {
                EXPECT_EQ(static_cast<int>(first->fault), static_cast<int>(*c.first));
            }
            // Judging the message in one call has to agree with the encryptor, so a caller may
            // check first and encipher later without getting a different answer.
            const ExchangeFormat::MessageFaults whole =
                ExchangeFormat::FaultsOfMessage(c.message, c.encoding);
            EXPECT_EQ(whole.firstZeroByte, faults.firstZeroByte);
            EXPECT_EQ(whole.firstNonUtf8Byte, faults.firstNonUtf8Byte);
            EXPECT_EQ(whole.firstControlCharacter.has_value(),
                      faults.firstControlCharacter.has_value());
        }
    }
}

// A refused message is refused in every face with a sentence of its own.
TEST(ExchangeFormat, EveryMessageFaultHasASentence) {
    using ExchangeFormat::MessageFault;
    // The values are listed by hand, so a new MessageFault has to be added here to be covered.
    // Looking for the word for plain text leaves the rest of the wording free to change.
    for (const MessageFault fault :
         {MessageFault::ZeroByte, MessageFault::NotUtf8, MessageFault::ControlCharacter})
        EXPECT_NE(ExchangeFormat::MessageFaultSentence(fault).find("明文"), std::string::npos);
}

// Whatever the engine form, the whole-block functions agree with the text layer, so batches
// handed to other threads give the same cipher text.
TEST(ExchangeFormat, WholeBlockFunctionsAgreeWithTheTextLayer) {
    auto generator = TestSupport::SeededGenerator("WholeBlockFunctionsAgreeWithTheTextLayer");
    // 1500 blocks are two full batches of 512 and a rest of 476, so both the batch path and the
    // remainder run. Whole blocks need no fill, which lets the text function serve as the
    // reference.
    std::vector<std::uint8_t> blocks(8 * 1500);
    for (auto& byte : blocks) byte = static_cast<std::uint8_t>(generator());
    // A view of the same memory, so blocks must be neither changed nor resized while asText is in
    // use.
    const std::string_view asText(reinterpret_cast<const char*>(blocks.data()), blocks.size());
    const ExchangeFormat::DesKey key = Unit_DESCrypt::FoldPassword("batch key");
    // The room is sized beforehand at two digits per byte, 24000 in all, because the function
    // writes into it and does not append.
    std::string hex(2 * blocks.size(), '\0');
    ExchangeFormat::EncipherBlocksToHex(key, blocks, hex);
    ASSERT_EQ(hex, TestSupport::OpenSslEncryptTextToHex(asText, "batch key"));
    std::vector<std::uint8_t> back(blocks.size());
    ASSERT_TRUE(Unit_DESCrypt::DecodeHex(hex, back).ok);
    // Deciphers in place. The random blocks may contain zero bytes, at which the text functions
    // would end, so the way back is checked on raw bytes.
    ExchangeFormat::DecipherBlocks(key, back);
    // EXPECT_TRUE on the comparison keeps a failure from printing the contents of two vectors of
    // 12000 bytes.
    EXPECT_TRUE(back == blocks);
}
