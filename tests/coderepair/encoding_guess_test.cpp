/*
 * Checks which encoding GuessEncoding names for a run of bytes. The Japanese samples are mostly
 * written as UTF-8 and turned into the encoding under test by Encoded, while byte patterns that
 * are hard to tell apart are given in hex. Shift-JIS is also the expected answer when the bytes
 * prove too little, so the tables pair clear texts with short or ambiguous ones. A change that
 * makes another encoding easier to recognise must still leave those at Shift-JIS.
 */
#include "coderepair/encoding_guess.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "coderepair/repair_test_support.h"
#include "support/iconv_converter.h"

namespace velmora {
namespace {

using coderepair::GuessedEncoding;
using coderepair::GuessEncoding;
using testing::Hex;
using testing::Iconv;

// A few paragraphs of ordinary Japanese prose with ASCII, punctuation and symbols.
const char* const kProse =
    "第一章　はじめに\r\n"
    "\r\n"
    "この文書は、古い日本語のテキストファイルを読むための手引きです。"
    "ファイルの文字コードが違うと、画面には意味のない記号が並びます。\r\n"
    "たとえば「文字化け」と呼ばれる現象で、EUC-JP や ISO-2022-JP で保存された"
    "文章を Shift-JIS として読むと起こります。〜これは波ダッシュ〜、全角のマイナス−も使います。\r\n"
    "\r\n"
    "第二章　使い方（ver.1.13）\r\n"
    "\r\n"
    "左の一覧からファイルを選ぶと、右側に本文が表示され、見出しが下の一覧に並びます。\r\n";

std::string Encoded(const char* to, const std::string& utf8) {
    Iconv converter(to, "UTF-8");
    return converter(utf8).value();
}

// Appends whole copies until there are at least `bytes` bytes, so the result may run over but
// never ends inside a character. The text must not be empty, or the loop would not end. Callers
// repeat first and encode afterwards, so the size counts UTF-8 bytes, and the encoded sample is
// smaller.
std::string Repeated(const std::string& text, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += text;
    return out;
}

// A few short lines of kanji and kana.
const char* const kFewLines = "今日は晴れ。\r\n明日も晴れるでしょう。\r\n";

// One sample and its answer; `what` is printed on failure, since the raw bytes would be
// unreadable.
struct GuessCase {
    const char* what;
    std::string text;
    GuessedEncoding expected;
};

TEST(EncodingGuessTest, RecognisesRealTextInEachEncodingAndNeverMistakesShiftJis) {
    const std::string prose = kProse;
    // Half-width katakana only, in runs of even and odd length: their bytes also form EUC-JP
    // pairs.
    std::string halfWidth;
    // Each half-width katakana is a single byte from A1 to DF, which EUC-JP could take as either
    // half of a pair. The first run of this line has seven bytes, so one is left without a
    // partner.
    for (int line = 0; line < 200; ++line)
        halfWidth += Encoded("CP932", "ｶﾀｶﾅﾃﾞｽ ｱｲｳｴｵｶｷｸｹｺ ﾊﾝｶｸｶﾀｶﾅ\r\n");
    // Runs of 4, 4 and 8 bytes pair up without a remainder, so the whole text has the form of
    // EUC-JP and pairing alone cannot rule it out.
    std::string evenHalfWidth;
    for (int line = 0; line < 200; ++line)
        evenHalfWidth += Encoded("CP932", "ｶﾀｶﾅ ｱｲｳｴ ﾊﾝｶｸｶﾀｶﾅ\r\n");
    // The fixed seed gives the same bytes on each run. The values go from 1 to 255, so the sample
    // holds no zero byte and must be recognised as binary by other signs.
    std::mt19937 random(7);
    std::string binary;
    for (int i = 0; i < 65536; ++i) binary += static_cast<char>(1 + random() % 255);
    // Length matters as well as validity: "あい" in EUC-JP is only A4 A2 A4 A4, which is also four
    // half-width characters, so it stays Shift-JIS, while a full line of kanji is enough for
    // EUC-JP. Foreign bytes inside a longer Shift-JIS text must not change the answer.
    const GuessCase cases[] = {
        {"Shift-JIS", Encoded("CP932", prose), GuessedEncoding::kShiftJis},
        {"EUC-JP", Encoded("EUC-JP", prose), GuessedEncoding::kEucJp},
        {"ISO-2022-JP", Encoded("ISO-2022-JP", prose), GuessedEncoding::kIso2022Jp},
        {"UTF-8", prose, GuessedEncoding::kUtf8},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + prose, GuessedEncoding::kUtf8},
        {"large EUC-JP, sampled", Encoded("EUC-JP", Repeated(prose, 3 << 20)),
         GuessedEncoding::kEucJp},
        {"large UTF-8, sampled", Repeated(prose, 3 << 20), GuessedEncoding::kUtf8},
        {"large Shift-JIS, sampled", Encoded("CP932", Repeated(prose, 3 << 20)),
         GuessedEncoding::kShiftJis},
        {"Shift-JIS half-width katakana", halfWidth, GuessedEncoding::kShiftJis},
        {"Shift-JIS half-width katakana in even runs", evenHalfWidth, GuessedEncoding::kShiftJis},
        {"Shift-JIS quoting EUC-JP bytes",
         Encoded("CP932", prose) + Encoded("EUC-JP", "引用：あいうえお") + "\r\n",
         GuessedEncoding::kShiftJis},
        {"Shift-JIS with one UTF-8 line",
         Encoded("CP932", prose) + "UTF-8 の行です\r\n" + Encoded("CP932", prose),
         GuessedEncoding::kShiftJis},
        {"ASCII only", "plain text\r\nonly ASCII\r\n", GuessedEncoding::kShiftJis},
        {"empty", "", GuessedEncoding::kShiftJis},
        {"short EUC-JP", Encoded("EUC-JP", "あい"), GuessedEncoding::kShiftJis},
        {"short Shift-JIS", Encoded("CP932", "漢字"), GuessedEncoding::kShiftJis},
        {"binary", binary, GuessedEncoding::kUnknown},
        // Short texts: a few lines of kanji and kana tell their encoding, a few characters do not.
        {"a few lines of EUC-JP", Encoded("EUC-JP", kFewLines), GuessedEncoding::kEucJp},
        {"a few lines of UTF-8", kFewLines, GuessedEncoding::kUtf8},
        {"a few lines of ISO-2022-JP", Encoded("ISO-2022-JP", kFewLines), GuessedEncoding::kIso2022Jp},
        {"a line of kanji in EUC-JP", Encoded("EUC-JP", "東京都千代田区の地図です。\r\n"), GuessedEncoding::kEucJp},
        {"short UTF-8", "あい", GuessedEncoding::kShiftJis},
        {"three UTF-8 kanji", "漢字表\r\n", GuessedEncoding::kShiftJis},
        // Letters that code page 932 lacks are still UTF-8 where the bytes are no Shift-JIS.
        {"UTF-8 Latin letters", "Ça a été très bien, à côté.\r\n", GuessedEncoding::kUtf8},
        {"UTF-8 Korean", "한국어 문장입니다.\r\n", GuessedEncoding::kUtf8},
    };
    for (const GuessCase& c : cases) EXPECT_EQ(GuessEncoding(c.text), c.expected) << c.what;
}

// These samples are well formed, or nearly so, in the wrong encoding. C3 BD is one Latin letter in
// UTF-8 but two katakana in Shift-JIS. The comma is A4, the lead byte of the hiragana row in
// EUC-JP, so A4 C1 inside a katakana run looks like a hiragana. In the run of eleven bytes the
// last C1 finds no partner.
TEST(EncodingGuessTest, ShiftJisHalfWidthKatakanaIsNeverTakenForUtf8OrEucJp) {
    // Valid UTF-8 pairs and EUC-JP pairs of the kana rows, as half-width katakana and
    // punctuation form them; the last two came from a fuzzer.
    const GuessCase cases[] = {
        {"ﾃｽ ﾃｽ as two UTF-8 pairs", Hex("C3 BD 20 C3 BD 0D 0A"), GuessedEncoding::kShiftJis},
        {"｡ｱｲｳｴｵ｡ｶｷｸｹｺ as EUC-JP punctuation and kanji", Hex("A1 B1 B2 B3 B4 B5 A1 B6 B7 B8 B9 BA"),
         GuessedEncoding::kShiftJis},
        {"ﾁﾁ､ﾁﾁﾁﾁﾁﾁﾁﾁ as EUC-JP", Hex("C1 C1 A4 C1 C1 C1 C1 C1 C1 C1 C1"), GuessedEncoding::kShiftJis},
        {"ﾕ and a hiragana and a symbol as Armenian UTF-8", Hex("D5 82 D6 81 E3"), GuessedEncoding::kShiftJis},
        {"half-width katakana prose with commas",
         Encoded("CP932", Repeated("ｷｮｳﾊ､ｲｲﾃﾝｷﾃﾞｽ｡ｱｼﾀﾓ､ﾊﾚﾙﾃﾞｼｮｳ｡\r\n", 4096)), GuessedEncoding::kShiftJis},
    };
    for (const GuessCase& c : cases) EXPECT_EQ(GuessEncoding(c.text), c.expected) << c.what;
}

}  // namespace
}  // namespace velmora
