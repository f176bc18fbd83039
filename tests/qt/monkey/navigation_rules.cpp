#include "qt/monkey/navigation_rules.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "navigation/line_pattern.h"
#include "navigation/search.h"

namespace velmora::monkey {
namespace {

// Up to this many entries a list is compared whole; a longer one by a sample of as many.
constexpr std::size_t kSampled = 1000;
// Of a sample, the first and the last entries taken; the rest are spread between them.
constexpr std::size_t kSampledAtEachEnd = 200;

// --- Code page 932 characters, as the document defines them: a lead byte followed by a trail
// byte is one character, any other byte is one on its own.

bool IsLead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

std::uint8_t ByteAt(std::string_view text, std::size_t at) {
    return static_cast<std::uint8_t>(text[at]);
}

std::size_t CharLength(std::string_view text, std::size_t at) {
    return IsLead(ByteAt(text, at)) && at + 1 < text.size() && IsTrail(ByteAt(text, at + 1)) ? 2
                                                                                             : 1;
}

// The letters that a search ignoring case takes in either case: ASCII, and the full-width
// Latin letters (82 60-79 upper, 82 81-9A lower).
std::uint8_t FoldedSingle(std::uint8_t b) {
    return b >= 'A' && b <= 'Z' ? static_cast<std::uint8_t>(b + 0x20) : b;
}
std::uint8_t FoldedTrail(std::uint8_t lead, std::uint8_t trail) {
    return lead == 0x82 && trail >= 0x60 && trail <= 0x79 ? static_cast<std::uint8_t>(trail + 0x21)
                                                          : trail;
}

// Whether the characters of `text` from `at` (a character's start) are those of `key`, each
// letter in either case when `ignoreCase`; they then end on a character boundary.
bool HoldsKey(std::string_view text, std::size_t at, std::string_view key, bool ignoreCase) {
    if (key.empty() || at + key.size() > text.size()) return false;
    for (std::size_t i = 0; i < key.size();) {
        const std::size_t length = CharLength(key, i);
        if (CharLength(text, at + i) != length) return false;
        const std::uint8_t k = ByteAt(key, i);
        const std::uint8_t t = ByteAt(text, at + i);
        if (length == 1) {
            if (ignoreCase ? FoldedSingle(k) != FoldedSingle(t) : k != t) return false;
        } else {
            const std::uint8_t kTrail = ByteAt(key, i + 1);
            const std::uint8_t tTrail = ByteAt(text, at + i + 1);
            if (k != t) return false;
            if (ignoreCase ? FoldedTrail(k, kTrail) != FoldedTrail(t, tTrail) : kTrail != tTrail)
                return false;
        }
        i += length;
    }
    return true;
}

// Lines and character boundaries of a text for positions asked in ascending order: each byte
// is looked at about once, however long its line.
class TextWalker {
  public:
    explicit TextWalker(std::string_view text) : text_(text) {}

    // The start of the line that holds p.
    std::int64_t LineStart(std::int64_t p) {
        for (std::int64_t q = p; q > scanned_; --q) {
            if (q >= 2 && text_[static_cast<std::size_t>(q - 2)] == '\r' &&
                text_[static_cast<std::size_t>(q - 1)] == '\n') {
                lineStart_ = q;
                break;
            }
        }
        scanned_ = std::max(scanned_, p);
        return lineStart_;
    }

    // The end of the line that begins at `start`: its CR LF, or the text's end.
    std::int64_t LineEnd(std::int64_t start) const {
        const std::size_t end = text_.find("\r\n", static_cast<std::size_t>(start));
        return end == std::string_view::npos ? static_cast<std::int64_t>(text_.size())
                                             : static_cast<std::int64_t>(end);
    }

    bool IsBoundary(std::int64_t p) {
        const std::int64_t start = LineStart(p);
        std::int64_t q = walked_ >= start && walked_ <= p ? walked_ : start;
        while (q < p)
            q += static_cast<std::int64_t>(CharLength(text_, static_cast<std::size_t>(q)));
        walked_ = q;
        return q == p;
    }

  private:
    std::string_view text_;
    std::int64_t scanned_ = 0;
    std::int64_t lineStart_ = 0;
    std::int64_t walked_ = 0;
};

// The entries compared: all of a short list, the ends and a spread of a long one, ascending.
std::vector<std::size_t> Sample(std::size_t count) {
    std::vector<std::size_t> entries;
    if (count <= kSampled) {
        for (std::size_t i = 0; i < count; ++i) entries.push_back(i);
        return entries;
    }
    for (std::size_t i = 0; i < kSampledAtEachEnd; ++i) entries.push_back(i);
    const std::size_t between = kSampled - 2 * kSampledAtEachEnd;
    const std::size_t span = count - 2 * kSampledAtEachEnd;
    for (std::size_t k = 0; k < between; ++k)
        entries.push_back(kSampledAtEachEnd + k * span / between);
    for (std::size_t i = count - kSampledAtEachEnd; i < count; ++i) entries.push_back(i);
    return entries;
}

// The bytes around p in hex, for a report.
std::string BytesAround(std::string_view text, std::int64_t p) {
    std::string out;
    const std::int64_t from = std::max<std::int64_t>(p - 4, 0);
    const std::int64_t to = std::min<std::int64_t>(p + 8, static_cast<std::int64_t>(text.size()));
    for (std::int64_t q = from; q < to; ++q) {
        char hex[8];
        std::snprintf(hex, sizeof hex, q == p ? " [%02X" : " %02X",
                      ByteAt(text, static_cast<std::size_t>(q)));
        out += hex;
        if (q == p) out += "]";
    }
    return out;
}

std::string EntryFault(std::size_t i, std::size_t count, const char* kind, std::int64_t p,
                       std::string_view text, const std::string& what) {
    return "entry " + std::to_string(i) + " of " + std::to_string(count) + " (" + kind + ") at " +
           std::to_string(p) + ": " + what + "; the bytes there:" + BytesAround(text, p) + "\n";
}

std::string HeadingsRule(const TForm1& form) {
    const std::string_view text = form.RichEdit1.Document().Bytes();
    const auto length = static_cast<std::int64_t>(text.size());
    const std::size_t count = std::min(form.ListBox1.Count(), PositionTableCapacity);
    const auto lineAt = [&](std::size_t i) {
        return static_cast<std::int64_t>(form.PositionTable[i]) + (i == 0 ? 0 : 2);
    };
    for (std::size_t i = 1; i < count; ++i)
        if (lineAt(i) <= lineAt(i - 1))
            return EntryFault(i, count, "headings", lineAt(i), text,
                              "it does not stand after entry " + std::to_string(i - 1) + " at " +
                                  std::to_string(lineAt(i - 1)));
    TextWalker walker(text);
    const auto crLfAt = [&](std::int64_t q) {
        return q >= 0 && q + 1 < length && text[static_cast<std::size_t>(q)] == '\r' &&
               text[static_cast<std::size_t>(q) + 1] == '\n';
    };
    for (const std::size_t i : Sample(count)) {
        const std::int64_t start = lineAt(i);
        const auto fault = [&](const std::string& what) {
            return EntryFault(i, count, "headings", start, text, what);
        };
        if (start < 0 || start >= length) return fault("no line of the text begins there");
        if (walker.LineStart(start) != start) return fault("it is not a line's start");
        const std::int64_t end = walker.LineEnd(start);
        if (end == start) return fault("its line is blank");
        if (i == 0) {
            for (std::int64_t q = 0; q < start; q += 2)
                if (!crLfAt(q)) return fault("a line before it is not blank");
        } else if (!(crLfAt(start - 4) && crLfAt(start - 2))) {
            return fault("its line does not follow a blank line");
        }
        if (form.ListBox1.Item(i) !=
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)))
            return fault("the entry does not hold its line");
    }
    return {};
}

// A pattern of one of the ways searched, with a matcher set to one line at a time.
struct PatternWay {
    std::unique_ptr<LinePattern> pattern;
    std::unique_ptr<LineMatcher> matcher;
    std::int64_t lineStart = -1;
};

std::string HitsRule(const TForm1& form, const SearchesSeen& seen) {
    const std::string_view text = form.RichEdit1.Document().Bytes();
    const auto length = static_cast<std::int64_t>(text.size());
    const std::size_t count = std::min(form.ListBox1.Count(), PositionTableCapacity);
    if (count == 0) return {};
    const std::vector<std::int32_t>& lengths = form.HitLengths;
    if (!lengths.empty() && lengths.size() != count)
        return "the hit list has " + std::to_string(count) + " entries but " +
               std::to_string(lengths.size()) + " match lengths\n";
    const bool byPattern = !lengths.empty();
    const auto hitAt = [&](std::size_t i) {
        return static_cast<std::int64_t>(form.PositionTable[i]);
    };
    // A plain search goes on a step after a hit's first byte, a pattern's from its match's end.
    for (std::size_t i = 1; i < count; ++i) {
        const std::int64_t next = hitAt(i - 1) + (byPattern ? lengths[i - 1] : HitStep);
        if (hitAt(i) < next)
            return EntryFault(i, count, "search hits", hitAt(i), text,
                              "it stands before " + std::to_string(next) +
                                  ", where the search after entry " + std::to_string(i - 1) +
                                  " began");
    }

    // The keys of the texts searched for, and the ways they were searched.
    std::vector<std::string> keys;
    for (const std::string& boxText : seen.Texts())
        if (std::optional<std::string> key = SearchKey(boxText); key && !key->empty())
            keys.push_back(*key);
    std::vector<SearchesSeen::Way> ways;
    for (const SearchesSeen::Way& way : seen.Ways())
        if (way.pattern == byPattern) ways.push_back(way);
    if (ways.empty())
        return std::string("a list of ") + (byPattern ? "pattern matches" : "plain hits") +
               " while the pattern mark never stood " + (byPattern ? "on\n" : "off\n");
    std::vector<PatternWay> patterns;
    if (byPattern) {
        for (const std::string& key : keys) {
            for (const SearchesSeen::Way& way : ways) {
                auto compiled = LinePattern::Compile(key, way.ignoreCase);
                if (auto* pattern = std::get_if<LinePattern>(&compiled)) {
                    PatternWay entry;
                    entry.pattern = std::make_unique<LinePattern>(std::move(*pattern));
                    entry.matcher = std::make_unique<LineMatcher>(*entry.pattern);
                    patterns.push_back(std::move(entry));
                }
            }
        }
    }

    TextWalker walker(text);
    std::int64_t lineStart = -1;
    std::int64_t lineEnd = -1;
    std::size_t matchedWay = 0;
    for (const std::size_t i : Sample(count)) {
        const std::int64_t p = hitAt(i);
        const auto fault = [&](const std::string& what) {
            return EntryFault(i, count, "search hits", p, text, what);
        };
        if (p < 0 || p >= length) return fault("it lies outside the text");
        if (!walker.IsBoundary(p)) return fault("it begins inside a character");
        bool matches = false;
        if (byPattern) {
            const std::int64_t start = walker.LineStart(p);
            if (start != lineStart) {
                lineStart = start;
                lineEnd = walker.LineEnd(start);
            }
            // The way that matched the hit before is tried first: a pattern that does not match
            // at the hit is searched for through the rest of its line, which may be long.
            for (std::size_t tried = 0; tried < patterns.size() && !matches; ++tried) {
                const std::size_t w = (matchedWay + tried) % patterns.size();
                PatternWay& way = patterns[w];
                if (way.lineStart != start) {
                    way.matcher->SetLine(text.substr(static_cast<std::size_t>(start),
                                                     static_cast<std::size_t>(lineEnd - start)));
                    way.lineStart = start;
                }
                LineMatch match;
                const LineOutcome outcome = way.matcher->Next(p - start, match);
                // A line whose matching the retry limits end cannot tell.
                matches = outcome == LineOutcome::kGaveUp ||
                          (outcome == LineOutcome::kMatch && match.start == p - start &&
                           match.length == lengths[i]);
                if (matches) matchedWay = w;
            }
        } else {
            for (const std::string& key : keys) {
                for (const SearchesSeen::Way& way : ways)
                    matches =
                        matches || HoldsKey(text, static_cast<std::size_t>(p), key, way.ignoreCase);
            }
        }
        if (!matches)
            return fault(std::string("it is no ") + (byPattern ? "match of the pattern" : "hit") +
                         " of any text the search box held");
        if (form.ListBox1.Item(i) !=
            text.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(ExcerptLength)))
            return fault("the entry does not hold the excerpt from the hit on");
    }
    return {};
}

}  // namespace

void SearchesSeen::Note(const TForm1& form) {
    NoteText(form.ComboBox1.Text());
    const Way way{form.Regex1->Checked(), form.IgnoreCase1->Checked()};
    if (std::find(ways_.begin(), ways_.end(), way) == ways_.end()) ways_.push_back(way);
}

void SearchesSeen::NoteText(const std::string& text) {
    if (std::find(texts_.begin(), texts_.end(), text) == texts_.end()) texts_.push_back(text);
}

void SearchesSeen::Restart(const TForm1& form) {
    texts_.clear();
    ways_.clear();
    Note(form);
}

std::string NavigationRules::Check(const TForm1& form, const SearchesSeen& seen) {
    const Checked now{form.ListBox1.Generation(), form.RichEdit1.Revision(), form.ListBox1.Count(),
                      form.ListMode};
    if (any_ && now == last_) return {};
    // The same list over a new text stands for the searches that filled it.
    const bool sameList = any_ && now.generation == last_.generation && now.count == last_.count &&
                          now.mode == last_.mode;
    if (!sameList) listSearches_ = seen;
    last_ = now;
    any_ = true;
    if (now.count == 0) return {};
    if (form.ListMode == lmHeadings) {
        ++headingLists;
        return HeadingsRule(form);
    }
    if (form.ListMode == lmSearchHits) {
        ++(form.HitLengths.empty() ? hitLists : patternLists);
        return HitsRule(form, listSearches_);
    }
    return "the list mode is " + std::to_string(form.ListMode) + "\n";
}

std::string HitSelectionRule(const TForm1& form, int row) {
    if (form.ListMode != lmSearchHits || row < 0 || row != form.ListBox1.ItemIndex() ||
        static_cast<std::size_t>(row) >= std::min(form.ListBox1.Count(), PositionTableCapacity))
        return {};
    const auto entry = static_cast<std::size_t>(row);
    const std::int64_t hit = form.PositionTable[entry];
    std::int64_t length = 0;
    if (entry < form.HitLengths.size()) {
        length = form.HitLengths[entry];
    } else if (const std::optional<std::string> key = SearchKey(form.ComboBox1.Text())) {
        length = static_cast<std::int64_t>(key->size());
    }
    length = std::min(length, form.RichEdit1.GetTextLen() - hit);
    const std::int64_t start = form.RichEdit1.SelStart().get();
    const std::int64_t selected = form.RichEdit1.SelLength();
    if (start == hit && selected == length) return {};
    return "a click on hit " + std::to_string(entry) + " (at " + std::to_string(hit) +
           ", covering " + std::to_string(length) + " bytes) selected " + std::to_string(selected) +
           " bytes from " + std::to_string(start) + "\n";
}

}  // namespace velmora::monkey
