/*
 * Checks how raw bytes are judged to be UTF-16 and in which byte order. Utf16OrderOf may answer
 * that they are no UTF-16, Utf16RepairOrder has to name an order even then, and GuessEncoding
 * weighs the raw bytes together with the text shown for them. Encoded makes most inputs from UTF-8
 * literals, and one table of samples holds Utf16OrderOf and GuessEncoding to the same verdict.
 */
#include "coderepair/utf16_guess.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "coderepair/encoding_guess.h"
#include "support/iconv_converter.h"

namespace velmora {
namespace {

using coderepair::GuessedEncoding;
using coderepair::GuessEncoding;
using coderepair::Utf16Order;
using coderepair::Utf16OrderOf;
using coderepair::Utf16RepairOrder;
using testing::Iconv;

// Naming UTF-16LE or UTF-16BE fixes the byte order, so iconv writes no mark of its own. A sample
// that needs one puts U+FEFF before its text.
std::string Encoded(const char* to, const std::string& utf8) {
    Iconv converter(to, "UTF-8");
    return converter(utf8).value();
}

// A few lines of Japanese prose, and of kanji with little else.
const std::string kProse =
    "第一章　はじめに\r\n\r\nこの文書は、Windows のメモ帳で保存した日本語のテキストです。\r\n"
    "「文字化け」を直すには、上の帯のボタンを押します。\r\n";
const std::string kKanji = "漢字検索表示変換文書保存\r\n東京大阪京都名古屋福岡札幌\r\n";

struct Sample {
    const char* what;
    std::string raw;
    std::optional<Utf16Order> expected;
};

TEST(Utf16GuessTest, TellsUtf16AndItsByteOrderFromTheFilesFirstBytes) {
    std::mt19937 random(21);
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(random() % 256);
    // An executable's head: a magic, zero padding and offsets.
    const std::string executable =
        std::string("MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF\0\0", 16) + std::string(48, '\0');
    // Literals with NUL bytes get an explicit length, since they would otherwise end at the first
    // NUL. In the cut sample eight letters take 16 bytes and the emoji 4, so 18 bytes keep only
    // the high half of the pair, which is accepted at the end. Without a mark, a lone surrogate
    // followed by more text rules out UTF-16; after FF FE one is tolerated.
    const Sample samples[] = {
        {"little-endian with the mark", Encoded("UTF-16LE", "\uFEFF" + kProse),
         Utf16Order::kLittleEndian},
        {"big-endian with the mark", Encoded("UTF-16BE", "\uFEFF" + kProse),
         Utf16Order::kBigEndian},
        {"little-endian without a mark", Encoded("UTF-16LE", kProse), Utf16Order::kLittleEndian},
        {"big-endian without a mark", Encoded("UTF-16BE", kProse), Utf16Order::kBigEndian},
        {"ASCII only, little-endian", Encoded("UTF-16LE", "plain text\r\nonly ASCII\r\n"),
         Utf16Order::kLittleEndian},
        {"ASCII only, big-endian", Encoded("UTF-16BE", "plain text\r\nonly ASCII\r\n"),
         Utf16Order::kBigEndian},
        {"mostly kanji with the mark", Encoded("UTF-16LE", "\uFEFF" + kKanji),
         Utf16Order::kLittleEndian},
        {"mostly kanji without a mark", Encoded("UTF-16LE", kKanji), Utf16Order::kLittleEndian},
        {"mostly kanji, big-endian without a mark", Encoded("UTF-16BE", kKanji),
         Utf16Order::kBigEndian},
        {"a surrogate pair", Encoded("UTF-16LE", "\uFEFF絵文字 😀\r\n"), Utf16Order::kLittleEndian},
        {"cut in the middle of a pair at the sample's end",
         Encoded("UTF-16LE", "abcdefgh😀").substr(0, 18), Utf16Order::kLittleEndian},
        {"Shift-JIS", Encoded("CP932", kProse), std::nullopt},
        {"EUC-JP", Encoded("EUC-JP", kProse), std::nullopt},
        {"Shift-JIS with a NUL byte", Encoded("CP932", kProse) + '\0' + Encoded("CP932", kProse),
         std::nullopt},
        {"EUC-JP with NUL bytes", Encoded("EUC-JP", kProse) + std::string(3, '\0'), std::nullopt},
        {"a lone surrogate", Encoded("UTF-16LE", "abcd") + std::string("\x3D\xD8\x41\0", 4),
         std::nullopt},
        {"U+0000 in it",
         Encoded("UTF-16LE", "abcd") + std::string(2, '\0') + Encoded("UTF-16LE", "efgh"),
         std::nullopt},
        {"the mark then a lone surrogate",
         "\xFF\xFE" + Encoded("UTF-16LE", "ab") + std::string("\0\xDC", 2),
         Utf16Order::kLittleEndian},
        {"the mark then zeros", "\xFF\xFE" + std::string(64, '\0'), std::nullopt},
        {"too short without a mark", std::string("a\0b\0", 4), std::nullopt},
        {"random bytes", binary, std::nullopt},
        {"an executable", executable, std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Sample& s : samples) {
        EXPECT_EQ(Utf16OrderOf(s.raw), s.expected) << s.what;
        // The document a load makes of the file: the same bytes without their NULs.
        std::string shown = s.raw;
        // ASCII in UTF-16LE such as 70 00 6C 00 is shown as 70 6C, so the shown text alone can't
        // reveal it.
        std::erase(shown, '\0');
        const bool utf16 = s.expected.has_value();
        EXPECT_EQ(GuessEncoding(shown, s.raw) == GuessedEncoding::kUtf16, utf16) << s.what;
    }
}

TEST(Utf16GuessTest, TheRepairReadsTheOrderOfTheMarkAndLittleEndianWhenNothingShowsOne) {
    // The mark decides by itself: D8 3D after it is a high surrogate without its partner.
    EXPECT_EQ(Utf16RepairOrder("\xFE\xFF\xD8\x3D"), Utf16Order::kBigEndian);
    EXPECT_EQ(Utf16RepairOrder("\xFF\xFE"), Utf16Order::kLittleEndian);
    EXPECT_EQ(Utf16RepairOrder(Encoded("UTF-16BE", kProse)), Utf16Order::kBigEndian);
    EXPECT_EQ(Utf16RepairOrder(Encoded("CP932", kProse)), Utf16Order::kLittleEndian);
}

TEST(Utf16GuessTest, AFileWithNulBytesOrMostlyControlBytesIsNoText) {
    const std::string sjis = Encoded("CP932", kProse);
    std::string controls;
    // The values run from 1 to 8, short of tab (9) and without NUL, so the binary verdict rests on
    // the control bytes alone.
    for (int i = 0; i < 1000; ++i) controls += static_cast<char>(1 + i % 8);
    std::string withNul = sjis + '\0';
    // The shown text is the same as in the last check below; the single NUL in the raw bytes turns
    // Shift-JIS into binary.
    EXPECT_EQ(GuessEncoding(sjis, withNul), GuessedEncoding::kBinary);
    EXPECT_EQ(GuessEncoding(controls, controls), GuessedEncoding::kBinary);
    // Tabs, form feeds and escape sequences are a text's own.
    EXPECT_EQ(GuessEncoding("\t\t\f\r\n\t\t", "\t\t\f\r\n\t\t"), GuessedEncoding::kShiftJis);
    EXPECT_EQ(GuessEncoding(sjis, sjis), GuessedEncoding::kShiftJis);
}

}  // namespace
}  // namespace velmora
