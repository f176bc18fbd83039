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

// How many unreadable files the narrowing's report names; the rest it counts.
constexpr std::size_t kNamedUnreadableFiles = 5;

// The narrowing's report of the files it could not read (bare names, in list order, at least
// one): the platform's "ﾌｧｲﾙ %s は開けません." for each of the first few, one to a line, then
// how many more there are. The report's final "." is included.
std::string UnreadableFilesMessage(const std::vector<std::string>& names);

// The report of a search whose regular expression does not compile: "正規表現が正しくありません: "
// and Oniguruma's message for it.
std::string BadPatternMessage(const std::string& onigMessage);

// The report at the end of a regular-expression search of how many lines (at least one) it
// gave up on because matching them took too long.
std::string LinesGivenUpMessage(std::size_t lines);

}  // namespace velmora
