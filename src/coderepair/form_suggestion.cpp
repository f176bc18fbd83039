#include "app/form1.h"
#include "coderepair/encoding_guess.h"

namespace velmora {
namespace {

struct Suggestion {
    const char* text;
    // nullptr for a bar that only says its text.
    platform::MenuItem* TForm1::*command;
};

// The bar's text and the repair it offers for a guess; nullptr for a guess that shows no bar.
const Suggestion* SuggestionFor(coderepair::GuessedEncoding guess) {
    static constexpr Suggestion kEuc{"この文書は EUC-JP で書かれているようです。", &TForm1::EUC1};
    static constexpr Suggestion kJis{"この文書は ISO-2022-JP (JIS) で書かれているようです。",
                                     &TForm1::JIS1};
    static constexpr Suggestion kUtf8{"この文書は UTF-8 で書かれているようです。", &TForm1::UTF1};
    static constexpr Suggestion kUtf16{"この文書は UTF-16 で書かれているようです。", &TForm1::UTF2};
    static constexpr Suggestion kBinary{"このファイルはテキストではないようです。", nullptr};
    switch (guess) {
        case coderepair::GuessedEncoding::kEucJp:
            return &kEuc;
        case coderepair::GuessedEncoding::kIso2022Jp:
            return &kJis;
        case coderepair::GuessedEncoding::kUtf8:
            return &kUtf8;
        case coderepair::GuessedEncoding::kUtf16:
            return &kUtf16;
        case coderepair::GuessedEncoding::kBinary:
            return &kBinary;
        default:
            return nullptr;
    }
}

}  // namespace

void TForm1::SuggestRepair() {
    suggestedRepair_ = nullptr;
    barTellsOfDisk_ = false;
    const Suggestion* suggestion =
        SuggestionFor(coderepair::GuessEncoding(RichEdit1.Document().Bytes(), RichEdit1.LoadedHead()));
    if (!suggestion) {
        InfoBar1.Hide();
        return;
    }
    if (!suggestion->command) {
        InfoBar1.Show(suggestion->text);
        return;
    }
    suggestedRepair_ = this->*suggestion->command;
    InfoBar1.Show(suggestion->text, "ShiftJIS に変換");
}

void TForm1::InfoBar1ButtonClick() {
    if (barTellsOfDisk_) {
        Reload1->Click();
        return;
    }
    // Exactly the menu's command; it hides the bar when it writes its result back.
    if (platform::MenuItem* repair = suggestedRepair_) repair->Click();
}

void TForm1::InfoBar1CloseClick() {
    barTellsOfDisk_ = false;
    InfoBar1.Hide();
}

}  // namespace velmora
