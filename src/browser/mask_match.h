#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/path_rules.h"

// File name patterns: "*" stands for any run of characters (also none), "?" for exactly one
// character, every other character for itself without regard to the case of the ASCII letters.
// "*.*" matches every name, also one without a dot. A pattern whose extension (after its last
// ".") is exactly three characters without a wildcard also matches a name whose extension is
// longer and begins with those three, as the short 8.3 names of Windows file systems make it
// ("*.HTM" lists index.html, "*.JAV" Main.java). A character is one code page 932 character
// on Windows and one UTF-8 character on POSIX (a byte that begins no valid UTF-8 sequence counts
// as a character of its own), so "?" matches "é" or "あ" as a whole.
namespace velmora {

// How many characters of an extension the short names keep.
constexpr std::size_t kShortExtensionLength = 3;

// A name to match against several patterns, with the short form of its extension (the name up
// to the third character of an extension that is longer) found once for all of them.
class MaskName {
public:
    explicit MaskName(std::string_view name, paths::Style style = paths::kNative);

    std::string_view Name() const { return name_; }
    const std::optional<std::string_view>& ShortForm() const { return shortForm_; }

private:
    std::string_view name_;
    std::optional<std::string_view> shortForm_;
};

class MaskPattern {
public:
    explicit MaskPattern(std::string_view pattern, paths::Style style = paths::kNative);

    // Time is linear in the name's length for a given pattern (at most name × pattern steps:
    // a mismatch after a "*" only moves that "*" on, it never retries earlier ones).
    bool Matches(std::string_view name) const;
    // The same for a name made with this pattern's style.
    bool Matches(const MaskName& name) const;

private:
    // The pattern against the whole name, without the short form of its extension.
    bool MatchesAsWritten(std::string_view name) const;
    bool MatchesFrom(std::string_view name) const;
    std::size_t CharCount(std::string_view text) const;
    int CharLength(std::string_view text, std::size_t pos) const;
    // One character of the name against one of the pattern (already folded).
    static bool CharacterMatches(std::string_view nameChar, std::string_view patternChar);

    std::string pattern_;  // single-byte letters folded to lower case, runs of "*" made one
    paths::Style style_;
    bool matchesEverything_ = false;
    // The extension is three characters without a wildcard: a longer one matches by its first three.
    bool matchesLongerExtension_ = false;
    // "*" followed by ASCII characters only: a test of the name's end. In UTF-8 an ASCII byte
    // always begins a character, so the byte test gives the character test's answer.
    bool isAsciiSuffix_ = false;
};

// The parts of a mask list between its ";" separators, in order; empty parts included (they
// match nothing).
std::vector<std::string_view> SplitMaskList(std::string_view maskList);

std::vector<MaskPattern> CompileMaskList(std::string_view maskList,
                                         paths::Style style = paths::kNative);

// Whether `name` matches the single pattern `pattern`.
bool MatchesMask(std::string_view name, std::string_view pattern,
                 paths::Style style = paths::kNative);

}  // namespace velmora
