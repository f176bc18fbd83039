#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/form1.h"

namespace velmora::monkey {

// What a search that ran since the last check may have looked for: every text that the search
// box held meanwhile (the search takes the box's text when it starts, and again after a pump
// that dispatched), and every way of searching that the Edit menu's marks stood at (plain or by
// pattern, keeping or ignoring case), which only a step can change.
class SearchesSeen {
  public:
    struct Way {
        bool pattern = false;
        bool ignoreCase = false;
        bool operator==(const Way&) const = default;
    };

    // Adds the form's state now: the box's text and the marks.
    void Note(const TForm1& form);
    void NoteText(const std::string& text);
    // Forgets all but the form's state now, for the steps after a check.
    void Restart(const TForm1& form);

    const std::vector<std::string>& Texts() const { return texts_; }
    const std::vector<Way>& Ways() const { return ways_; }

  private:
    std::vector<std::string> texts_;
    std::vector<Way> ways_;
};

// The navigation list compared with the text it stands for, whenever either changed since the
// last check. For a long list a bounded sample of its entries is compared (its first and last
// ones and others spread between), for a short one every entry:
// - a heading's line begins where its table value says (entry 0 at the value, every later entry
//   2 past it), is not blank, is the text's first line that is not blank (entry 0) or follows a
//   blank line (every later one), and the entry holds the line's bytes;
// - a search hit begins on a character boundary and holds, there, one of the texts the box held
//   in one of the ways it was searched for: the text's bytes, either case of each letter where
//   case is ignored, or the pattern's match of the length kept for it; its entry holds the 64
//   bytes from the hit on.
// Every entry lies after the one before it. The comparisons share no code with the program's
// searches: the character boundaries are walked here, and a plain key is compared byte for
// byte; only a pattern is matched with the program's own matcher, on one line at a time.
class NavigationRules {
  public:
    std::string Check(const TForm1& form, const SearchesSeen& seen);

    // How many lists were compared, for the run's report.
    std::size_t headingLists = 0;
    std::size_t hitLists = 0;
    std::size_t patternLists = 0;

  private:
    struct Checked {
        std::uint64_t generation = 0;
        std::uint64_t revision = 0;
        std::size_t count = 0;
        int mode = 0;
        bool operator==(const Checked&) const = default;
    };
    Checked last_;
    bool any_ = false;
    // What may have been searched for when the list shown now was filled: a list that stays
    // while the text changes is compared with the new text for the same searches.
    SearchesSeen listSearches_;
};

// Right after the user selected entry `row` of a hit list: the viewer selects what the hit
// covers, from the hit's first byte on, as many bytes as the pattern matched there or, for a
// plain search, as the search box's text has (the text searched for, unless the box was edited
// since). Empty when that holds or the list shows no hits.
std::string HitSelectionRule(const TForm1& form, int row);

}  // namespace velmora::monkey
