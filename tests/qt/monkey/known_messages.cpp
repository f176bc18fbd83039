#include "qt/monkey/known_messages.h"

#include <algorithm>
#include <new>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "app/about_text.h"
#include "browser/folder_reading.h"
#include "navigation/navigation_texts.h"
#include "platform/failure.h"
#include "qt/monkey/test_folder.h"

namespace velmora::monkey {
namespace {

// Stands for the variable part of a message when its fixed parts are taken from the program's
// own message function; no name of the folder holds it.
const std::string kMark = "\x01";

// The fixed parts before and after the variable one.
struct Frame {
    std::string before;
    std::string after;

    explicit Frame(const std::string& made)
        : before(made.substr(0, made.find(kMark))),
          after(made.substr(made.find(kMark) + kMark.size())) {}

    // What stands between the fixed parts of `text`, when it has them; never empty.
    std::optional<std::string> Inside(const std::string& text) const {
        if (text.size() <= before.size() + after.size() || !text.starts_with(before) ||
            !text.ends_with(after))
            return std::nullopt;
        return text.substr(before.size(), text.size() - before.size() - after.size());
    }
};

// The system's messages for the error numbers it has.
const std::set<std::string>& SystemMessages() {
    static const std::set<std::string> messages = [] {
        std::set<std::string> all;
        for (int error = 1; error < 256; ++error) {
            const std::string message = std::generic_category().message(error);
            if (!message.starts_with("Unknown error")) all.insert(message);
        }
        return all;
    }();
    return messages;
}

bool IsCause(const std::string& line) {
    for (const OpenRefusal refusal :
         {OpenRefusal::kMissing, OpenRefusal::kFolder, OpenRefusal::kNotRegular,
          OpenRefusal::kLocked, OpenRefusal::kNoPermission, OpenRefusal::kTooLarge,
          OpenRefusal::kNoMemory, OpenRefusal::kEncrypted, OpenRefusal::kDamaged,
          OpenRefusal::kUnsupported})
        if (line == RefusalCause(refusal)) return true;
    // An archive's refusal may add the reader's own words.
    static const Frame damaged(RefusalCause(OpenRefusal::kDamaged, kMark));
    static const Frame unsupported(RefusalCause(OpenRefusal::kUnsupported, kMark));
    if (damaged.Inside(line) || unsupported.Inside(line)) return true;
    return SystemMessages().contains(line);
}

std::string RemoveCommas(const std::string& digits) {
    std::string out;
    for (char c : digits)
        if (c != ',') out += c;
    return out;
}

bool IsCount(const std::string& digits) {
    const std::string plain = RemoveCommas(digits);
    if (plain.empty() || plain.size() > 18 ||
        !std::all_of(plain.begin(), plain.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::size_t number = std::stoull(plain);
    return number > 0 && GroupedNumber(number) == digits;
}

// "N 行は…検索できませんでした": the lines a pattern search gave up on.
bool IsLinesGivenUp(const std::string& line) {
    static const Frame frame(LinesGivenUpMessage(1).replace(0, 1, kMark));
    const std::optional<std::string> count = frame.Inside(line);
    return count && IsCount(*count);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(text.substr(from, end - from));
    lines.push_back(text.substr(from));
    return lines;
}

// "検索を中止しました（全 N 行のうち M 行目まで…）" and its runaway kin: a pattern search that
// was stopped, with how far it got (M of N, 1 <= M <= N).
bool IsSearchStopped(const std::string& line) {
    for (const auto message : {PatternSearchStoppedMessage, PatternSearchRunawayMessage}) {
        // The counts 1 of 2 mark where the numbers stand.
        std::string made = message(1, 2);
        const std::size_t lines = made.rfind('2');
        const std::size_t reached = made.rfind('1');
        if (lines == std::string::npos || reached == std::string::npos || reached < lines) continue;
        const Frame outer(made.substr(0, lines) + kMark + made.substr(reached + 1));
        const std::optional<std::string> inside = outer.Inside(line);
        if (!inside) continue;
        const std::string between = made.substr(lines + 1, reached - lines - 1);
        const std::size_t at = inside->find(between);
        if (at == std::string::npos) continue;
        const std::string total = inside->substr(0, at);
        const std::string got = inside->substr(at + between.size());
        if (IsCount(total) && IsCount(got) &&
            std::stoull(RemoveCommas(got)) <= std::stoull(RemoveCommas(total)))
            return true;
    }
    return false;
}

// A message box of a pattern search: the lines it gave up on, or its stop and how far it got,
// followed by the lines it gave up on.
bool IsPatternSearchReport(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    if (lines.size() == 1) return IsLinesGivenUp(lines[0]) || IsSearchStopped(lines[0]);
    return lines.size() == 2 && IsSearchStopped(lines[0]) && IsLinesGivenUp(lines[1]);
}

bool NamesFileOfFolder(const std::string& name, const TestFolder& folder) {
    if (folder.Holds(name) || folder.EntryNames().contains(name)) return true;
    const std::vector<std::string> files = folder.Files();
    return std::any_of(files.begin(), files.end(), [&](const std::string& path) {
        return path.substr(path.rfind('/') + 1) == name;
    });
}

// The refusal of a file (a single report), or the narrowing's report of the files it could not
// search. nullopt when the text is neither; otherwise what is wrong with it, or empty.
std::optional<std::string> FileReportFault(const std::string& text, const TestFolder& folder) {
    static const Frame refused(CannotOpenFileMessage(kMark) + ".");
    static const Frame lackingMemory(UnreadableFilesMessage({{kMark, {}, true}}));
    // The narrowing counts the files after the ones it names; the fixed parts of those lines
    // come from a report of one file more than it names.
    const auto countLine = [](bool lackOfMemory) {
        std::vector<UnsearchedFile> files(kNamedUnreadableFiles + 1, {"a", "b", lackOfMemory});
        const std::vector<std::string> lines = Lines(UnreadableFilesMessage(files));
        std::string last = lines.back();
        return Frame(last.replace(last.find('1'), 1, kMark));
    };
    static const Frame moreRefused = countLine(false);
    static const Frame moreLackingMemory = countLine(true);

    const std::vector<std::string> lines = Lines(text);
    if (!refused.Inside(lines[0]) && !lackingMemory.Inside(lines[0])) return std::nullopt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (const std::optional<std::string> name = refused.Inside(line)) {
            if (!NamesFileOfFolder(*name, folder))
                return "a refusal names no file of the folder: " + *name;
            if (i + 1 == lines.size() || !IsCause(lines[i + 1]))
                return "a refusal without its cause: " + line +
                       (i + 1 < lines.size() ? " / " + lines[i + 1] : std::string());
            ++i;
        } else if (const std::optional<std::string> unsearched = lackingMemory.Inside(line)) {
            if (!NamesFileOfFolder(*unsearched, folder))
                return "a report names no file of the folder: " + *unsearched;
        } else if (const auto more = moreRefused.Inside(line); more && IsCount(*more)) {
        } else if (const auto others = moreLackingMemory.Inside(line); others && IsCount(*others)) {
        } else if (!(i + 1 == lines.size() && (IsLinesGivenUp(line) || IsSearchStopped(line)))) {
            return "a line of a report is none of the program's: " + line;
        }
    }
    return std::string();
}

}  // namespace

std::string UnknownBox(const ShownBox& box, const std::string& title, const TestFolder& folder) {
    const std::string kind = box.error ? "a failure report" : "a message box";
    if (box.caption != title)
        return kind + " is captioned \"" + box.caption + "\", not \"" + title + "\"\n";
    const std::string& text = box.text;
    if (!box.error) {
        if (text == AboutText(title) || IsPatternSearchReport(text)) return {};
        return "a message box shows a text that is none of the program's: " + text + "\n";
    }
    if (const std::optional<std::string> fault = FileReportFault(text, folder))
        return fault->empty() ? std::string() : *fault + "\n";
    static const Frame badPattern(BadPatternMessage(kMark));
    if (text == ReportText(std::bad_alloc()) || text == CannotInsertLineMessage() + "." ||
        badPattern.Inside(text))
        return {};
    for (int error = 1; error < 256; ++error) {
        const Frame unreadableFolder(FolderErrorMessage(kMark, error) + ".");
        if (const std::optional<std::string> name = unreadableFolder.Inside(text))
            return folder.Holds(*name)
                       ? std::string()
                       : "a folder report names a folder outside the folder: " + *name + "\n";
    }
    return "a failure report shows a text that is none of the program's (a raw exception's "
           "message?): " +
           text + "\n";
}

}  // namespace velmora::monkey
