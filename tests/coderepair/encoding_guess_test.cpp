#include "coderepair/encoding_guess.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/iconv_converter.h"

namespace velmora {
namespace {

using coderepair::GuessedEncoding;
using coderepair::GuessEncoding;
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

std::string Repeated(const std::string& text, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += text;
    return out;
}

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
    for (int line = 0; line < 200; ++line)
        halfWidth += Encoded("CP932", "ｶﾀｶﾅﾃﾞｽ ｱｲｳｴｵｶｷｸｹｺ ﾊﾝｶｸｶﾀｶﾅ\r\n");
    std::string evenHalfWidth;
    for (int line = 0; line < 200; ++line)
        evenHalfWidth += Encoded("CP932", "ｶﾀｶﾅ ｱｲｳｴ ﾊﾝｶｸｶﾀｶﾅ\r\n");
    std::mt19937 random(7);
    std::string binary;
    for (int i = 0; i < 65536; ++i) binary += static_cast<char>(1 + random() % 255);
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
    };
    for (const GuessCase& c : cases) EXPECT_EQ(GuessEncoding(c.text), c.expected) << c.what;
}

}  // namespace
}  // namespace velmora
