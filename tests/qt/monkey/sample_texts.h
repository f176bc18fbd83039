#pragma once

// Japanese text for the monkey's files, as UTF-8; the folder maker converts it to each
// encoding the window reads. Headings stand after blank lines, so every file has a heading
// list, and the words that the monkey searches for occur in it.
namespace velmora::monkey {

// Only JIS X 0208 characters and ASCII, so that every encoding has a form for each one.
inline constexpr const char* kJapaneseText =
    "●はじめに\n"
    "この文書は、表示の試験に使う日本語の文章です。見出しは空行の後の最初の行です。\n"
    "漢字とひらがな、カタカナ、全角の英数字ＡＢＣ１２３、記号「」『』（）・…が混ざります。\n"
    "\n"
    "●春の庭\n"
    "朝の光が庭の木々を照らし、鳥の声が遠くから聞こえてくる。\n"
    "石畳の上には昨夜の雨が残り、空の青さを小さく映していた。\n"
    "\n"
    "\n"
    "●駅前の商店街\n"
    "八百屋の店先には大根と白菜が並び、魚屋からは威勢のよい声が響く。\n"
    "本屋の棚には古い全集が眠っていて、猫が一匹、日だまりで丸くなっている。\n"
    "\n"
    "●表の例\n"
    "品名,数量,単価\n"
    "りんご,3,120\n"
    "みかん,10,45\n"
    "\n"
    "●おわりに\n"
    "Velmora で読むと、見出しの一覧から各節へすぐに移れます。\n";

// Half-width katakana, which EUC-JP writes with SS2 and which ISO-2022-JP cannot write.
inline constexpr const char* kHalfWidthKatakanaText =
    "ｶﾀｶﾅの見出し\n"
    "ﾃﾞｰﾀの一覧とｺﾝﾋﾟｭｰﾀの話。\n"
    "\n"
    "●半角カナ\n"
    "ｱｲｳｴｵ ｶｷｸｹｺ ｻｼｽｾｿ\n";

// What the monkey types into the search box: words of the texts, a character that is
// everywhere, ASCII, a word that occurs nowhere, and characters with no Shift-JIS form.
inline constexpr const char* kSearchWords[] = {
    "見出し",       "猫", "の",           "●",  "Velmora", "a", "120", "ｶﾀｶﾅ",
    "存在しない語", "😀",  "\xEF\xBF\xBD", "庭", "。",      "e",
};

}  // namespace velmora::monkey
