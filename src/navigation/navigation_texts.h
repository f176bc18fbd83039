#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

// The texts that the navigation side shows besides list entries, as UTF-8 display text.

// A number with its thousands grouped by commas: 1000000 gives "1,000,000".
std::string GroupedNumber(std::size_t number);

// The grey line in a list that a search left empty.
std::string NoHitsNote();

// The grey line after the last entry of a list that stops at `shown` entries although the text
// holds more.
std::string CutShortNote(std::size_t shown);

// How many unsearched files the narrowing's report names; the rest it counts.
constexpr std::size_t kNamedUnreadableFiles = 5;

// A file that the narrowing could not search: one that does not open, with the cause line of
// its refusal (empty when there is none), or one whose search found no memory.
struct UnsearchedFile {
    std::string name;
    std::string cause;
    bool lackOfMemory = false;
};

// The narrowing's report of the files it could not search (bare names, in list order, at least
// one). Each of the first few is named: the platform's "ﾌｧｲﾙ %s は開けません." with its cause on
// the next line, or "ﾌｧｲﾙ %s はメモリが不足して検索できません."; then how many more of each
// kind there are. The report's final "." is included.
std::string UnreadableFilesMessage(const std::vector<UnsearchedFile>& files);

// The report of a search whose regular expression does not compile: "正規表現が正しくありません: "
// and Oniguruma's message for it.
std::string BadPatternMessage(const std::string& onigMessage);

// The report at the end of a regular-expression search of how many lines (at least one) it
// gave up on because matching them took too long.
std::string LinesGivenUpMessage(std::size_t lines);

// The report of a regular-expression search that the user stopped, or that stopped itself
// because line after line took too long, at line `reached` (1-based) of `lines`.
std::string PatternSearchStoppedMessage(std::size_t reached, std::size_t lines);
std::string PatternSearchRunawayMessage(std::size_t reached, std::size_t lines);

}  // namespace velmora
