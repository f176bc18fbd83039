/*
 * Turns the text typed in the go-to box into a zero-based line index or a message to show. Blanks
 * come off both ends first, then digits are read from the front, and the range is tested only
 * after the last one, so a stray character is reported ahead of a number out of range.
 */
#include "navigation/line_number_input.h"

#include "navigation/navigation_texts.h"

namespace velmora {
namespace {

// The UTF-8 form of the ideographic space, and the lead bytes of the full-width digits ０-９
// (U+FF10-U+FF19: EF BC 90-99).
constexpr std::string_view kIdeographicSpace = "\u3000";
constexpr std::string_view kFullWidthLead = "\xEF\xBC";

// Takes one blank off an end per pass, so ASCII and ideographic blanks may be mixed in any order;
// blanks between digits stay and are refused later.
std::string_view TrimBlanks(std::string_view text) {
    for (;;) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        else if (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        else if (text.starts_with(kIdeographicSpace))
            text.remove_prefix(kIdeographicSpace.size());
        else if (text.ends_with(kIdeographicSpace))
            text.remove_suffix(kIdeographicSpace.size());
        else
            return text;
    }
}

std::string RangeWord(std::int64_t lineCount) {
    return "1 から " + GroupedNumber(static_cast<std::size_t>(lineCount)) +
           " までの行番号を入れてください";
}

}  // namespace

std::string LineNumberPrompt(std::int64_t lineCount) {
    return "移動先の行番号 (1～" + GroupedNumber(static_cast<std::size_t>(lineCount)) + "):";
}

std::variant<LineIndex, std::string> ReadLineNumber(std::string_view typed,
                                                    std::int64_t lineCount) {
    std::string_view text = TrimBlanks(typed);
    if (text.empty()) return std::string("行番号を入れてください");
    std::int64_t number = 0;
    bool pastEnd = false;
    while (!text.empty()) {
        int digit = -1;
        if (text.front() >= '0' && text.front() <= '9') {
            digit = text.front() - '0';
            text.remove_prefix(1);
        } else if (text.size() >= 3 && text.starts_with(kFullWidthLead) &&
                   static_cast<unsigned char>(text[2]) >= 0x90 &&
                   static_cast<unsigned char>(text[2]) <= 0x99) {
            // The third byte carries the value: EF BC 95 gives 0x95 - 0x90 = 5.
            digit = static_cast<unsigned char>(text[2]) - 0x90;
            text.remove_prefix(3);
        }
        if (digit < 0) return std::string("行番号は数字だけで入れてください");
        // A number of many digits is past every text's end; it is not added up past that.
        if (number > lineCount) pastEnd = true;
        // With 120 lines, "1205" reaches 1205 and a further digit sets pastEnd instead, so the
        // number never exceeds lineCount * 10 + 9, while later characters are still checked.
        if (!pastEnd) number = number * 10 + digit;
    }
    // Leading zeros do no harm ("007" is 7); with a count of 0 every number is refused.
    if (pastEnd || number < 1 || number > lineCount) return RangeWord(lineCount);
    return LineIndex(number - 1);
}

}  // namespace velmora
