#include "navigation/navigation_texts.h"

#include <algorithm>

#include "platform/failure.h"

namespace velmora {

std::string GroupedNumber(std::size_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string NoHitsNote() { return "見つかりませんでした"; }

std::string CutShortNote(std::size_t shown) {
    return "先頭の " + GroupedNumber(shown) + " 件のみ表示しています";
}

std::string UnreadableFilesMessage(const std::vector<std::string>& names) {
    std::string message;
    const std::size_t named = std::min(names.size(), kNamedUnreadableFiles);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) message += "\n";
        message += CannotOpenFileMessage(names[i]) + ".";
    }
    if (names.size() > named)
        message += "\nほか " + GroupedNumber(names.size() - named) + " 個のﾌｧｲﾙも開けません.";
    return message;
}

std::string BadPatternMessage(const std::string& onigMessage) {
    return "正規表現が正しくありません: " + onigMessage;
}

std::string LinesGivenUpMessage(std::size_t lines) {
    return GroupedNumber(lines) + " 行は正規表現の照合に時間がかかりすぎるため検索できませんでした";
}

}  // namespace velmora
