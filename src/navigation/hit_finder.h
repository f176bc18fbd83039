#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "navigation/case_fold.h"
#include "viewer/document_text.h"

namespace velmora {

// The occurrences of a key in a text on character boundaries, handed out in the order of the
// text: Next(from) gives what DocumentText::Find(key, from, -1) gives. The byte matches are
// found a stretch of the text at a time, each stretch cut into parts that threads of their own
// search at once; only the boundary test runs on the calling thread. The text must not change
// while the finder is used.
class HitFinder {
public:
    // Parts of up to `partSize` bytes, each keeping at most `matchesPerPart` matches (a stretch
    // with more ends at the last one kept, so a key of one frequent byte costs little memory,
    // and the parts of the next stretches are cut to what that one covered); `threads` 0: one
    // per core.
    HitFinder(const DocumentText& text, std::string key, unsigned threads = 0, std::int64_t partSize = 8 << 20,
              std::size_t matchesPerPart = 1u << 16);
    // The same for a search that ignores case: the occurrences whose characters match the
    // key's with either case of each letter.
    HitFinder(const DocumentText& text, case_fold::FoldedKey key, unsigned threads = 0,
              std::int64_t partSize = 8 << 20, std::size_t matchesPerPart = 1u << 16);

    const std::string& Key() const { return key_; }

    // The first occurrence that begins at or after `from`, or kNoPosition. `from` never goes back
    // between two calls.
    Position Next(Position from);

private:
    // Finds the byte matches of a stretch that begins at `from`.
    void FindStretch(Position from);
    // The first byte match (a candidate when case is ignored) in [first, last).
    const char* FindMatch(const char* first, const char* last) const;
    // Whether the byte match at `match` is an occurrence, on character boundaries.
    bool IsOccurrence(Position match) const;

    const DocumentText& text_;
    std::string key_;
    std::optional<case_fold::FoldedKey> folded_;
    unsigned threads_;
    std::int64_t partSize_;
    std::int64_t largestPart_;
    std::size_t matchesPerPart_;
    // Every byte match that begins in [stretchBegin_, stretchEnd_), in order; those before
    // `next_` are used up.
    std::vector<Position> matches_;
    std::size_t next_ = 0;
    Position stretchBegin_;
    Position stretchEnd_;
};

}  // namespace velmora
