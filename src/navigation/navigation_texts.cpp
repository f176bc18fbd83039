/*
 * Puts together the Japanese notes and reports of a search from fixed phrases, names and counts.
 * The functions keep no state; counts go through GroupedNumber, and both reports of a stopped
 * search end with the text from HowFar.
 */
#include "navigation/navigation_texts.h"

#include <algorithm>

#include "platform/failure.h"

namespace velmora {

std::string GroupedNumber(std::size_t number) {
    std::string digits = std::to_string(number);
    // Working from the right leaves the places still to come unshifted: 1234567 gets commas at 4,
    // then at 1. The bound `at > 3` keeps 123456 from starting with a comma.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string NoHitsNote() { return "見つかりませんでした"; }

std::string CutShortNote(std::size_t shown) {
    return "先頭の " + GroupedNumber(shown) + " 件のみ表示しています";
}

std::string UnreadableFilesMessage(const std::vector<UnsearchedFile>& files) {
    std::string message;
    // The break goes before each line but the first, so the message ends without one.
    const auto addLine = [&message](const std::string& line) {
        if (!message.empty()) message += "\n";
        message += line;
    };
    const std::size_t named = std::min(files.size(), kNamedUnreadableFiles);
    for (std::size_t i = 0; i < named; ++i) {
        const UnsearchedFile& file = files[i];
        // Lack of memory takes precedence: `cause` is not shown for such a file.
        if (file.lackOfMemory) {
            addLine("ﾌｧｲﾙ " + file.name + " はメモリが不足して検索できません.");
            continue;
        }
        addLine(CannotOpenFileMessage(file.name) + ".");
        if (!file.cause.empty()) addLine(file.cause);
    }
    const auto restUnreadable = static_cast<std::size_t>(
        std::count_if(files.begin() + static_cast<std::ptrdiff_t>(named), files.end(),
                      [](const UnsearchedFile& file) { return !file.lackOfMemory; }));
    // Each file left is of one kind or the other, so this cannot wrap: 8 files, 5 named and 2
    // unreadable leave 1.
    const std::size_t restLackingMemory = files.size() - named - restUnreadable;
    if (restUnreadable > 0)
        addLine("ほか " + GroupedNumber(restUnreadable) + " 個のﾌｧｲﾙも開けません.");
    if (restLackingMemory > 0)
        addLine("ほか " + GroupedNumber(restLackingMemory) +
                " 個のﾌｧｲﾙもメモリが不足して検索できません.");
    return message;
}

std::string BadPatternMessage(const std::string& onigMessage) {
    return "正規表現が正しくありません: " + onigMessage;
}

std::string LinesGivenUpMessage(std::size_t lines) {
    return GroupedNumber(lines) + " 行は正規表現の照合に時間がかかりすぎるため検索できませんでした";
}

namespace {

// The sentence gives the total first, the reverse of the parameter order.
std::string HowFar(std::size_t reached, std::size_t lines) {
    return "（全 " + GroupedNumber(lines) + " 行のうち " + GroupedNumber(reached) +
           " 行目まで検索しました）";
}

}  // namespace

std::string PatternSearchStoppedMessage(std::size_t reached, std::size_t lines) {
    return "検索を中止しました" + HowFar(reached, lines);
}

std::string PatternSearchRunawayMessage(std::size_t reached, std::size_t lines) {
    return "正規表現の照合に時間がかかりすぎる行が続くため、検索を中止しました" +
           HowFar(reached, lines);
}

}  // namespace velmora
