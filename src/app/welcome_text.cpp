/*
 * Builds the start text from UTF-8 lines, each converted to code page 932 and ended with CR LF.
 * The fixed lines come first, then the maker's lines from the shared constants.
 */
#include "app/welcome_text.h"

#include <stdexcept>

#include "app/maker_lines.h"
#include "viewer/cp932.h"

namespace velmora {
namespace {

constexpr const char* kLines[] = {
    "Velmora をご利用いただき、ありがとうございます。",
    "",
    "●使い方",
    "左側のファイル名をクリックすると、ここに内容が表示されます。",
    "ファイル内容の編集および変更はできません。",
    "ファイル内容の見出しが左下のリストに表示されます。",
    "１行以上の空白後の最初の行が自動的に見出しになります。",
    "見出しをクリックするとカーソルが見出しの位置に移動します。",
    "テキストのコピーは、右クリックや編集メニューで可能です。",
    "文字化けは、編集メニューの文字コード変換で直るかも。",
    "ファイルを関連ソフトで開く機能がヘルプメニューにあります。",
    "",
    "●注意",
    "表示できるのはテキスト形式のファイルだけです。",
    "画像ファイル等は表示できません。",
    "ＡＳＣＩＩ形式ファイルはできるだけ網羅したいと思っております。",
    "左のファイルリストに表示されないものがございましたら、",
    "メールにて教えていただければ幸いです。",
    "その他、ご意見、ご感想もお気軽にどうぞ。",
    "",
    "●バージョン情報",
    "Velmora ver.1.13",
    // The maker's four lines follow, shared with the about box.
};

}  // namespace

std::string WelcomeText() {
    std::string text;
    const auto addLine = [&text](const std::string& line) {
        auto encoded = cp932::EncodeUtf8(line);
        // The lines are literals and constants of the program, so a failed conversion is a
        // programming mistake and not a run-time condition; hence logic_error.
        if (!encoded) throw std::logic_error("welcome text has a character outside code page 932");
        text += *encoded;
        text += "\r\n";
    };
    for (const char* line : kLines) addLine(line);
    addLine(std::string(maker::kCopyright) + " " + maker::kYearAndAuthor);
    addLine(maker::kRightsReserved);
    addLine(maker::kMail);
    addLine(maker::kWeb);
    return text;
}

}  // namespace velmora
