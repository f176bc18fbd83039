/*
 * Finds a key's occurrences by gathering raw byte matches on several threads and testing them one
 * at a time on the calling thread. Next serves matches from the current stretch and calls
 * FindStretch once the position asked for lies outside it. FindStretch replaces the stored
 * matches, resets the cursor and adapts the part size to how frequent the key proved. An exact and
 * a case-ignoring search share this path and differ only in FindMatch and IsOccurrence.
 */
#include "navigation/hit_finder.h"

#include <algorithm>
#include <thread>

#include "viewer/worker_threads.h"

namespace velmora {
namespace {

constexpr std::int64_t kSmallestPart = 64 << 10;

}  // namespace

HitFinder::HitFinder(const DocumentText& text, std::string key, unsigned threads, std::int64_t partSize,
                     std::size_t matchesPerPart)
    : text_(text),
      key_(std::move(key)),
      threads_(threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency())),
      partSize_(std::max<std::int64_t>(partSize, 1)),
      largestPart_(partSize_),
      matchesPerPart_(std::max<std::size_t>(matchesPerPart, 1)) {}

HitFinder::HitFinder(const DocumentText& text, case_fold::FoldedKey key, unsigned threads,
                     std::int64_t partSize, std::size_t matchesPerPart)
    : HitFinder(text, key.Key(), threads, partSize, matchesPerPart) {
    // The delegated constructor has finished with key.Key() by now, so the key can be moved from.
    folded_.emplace(std::move(key));
}

const char* HitFinder::FindMatch(const char* first, const char* last) const {
    return folded_ ? folded_->FindCandidate(first, last) : FindBytes(first, last, key_);
}

bool HitFinder::IsOccurrence(Position match) const {
    if (folded_)
        return text_.IsCharBoundary(match) &&
               folded_->MatchesAt(text_.Bytes(), static_cast<std::size_t>(match.get()));
    // The boundary test of the one-by-one search, on exactly the match's bytes.
    return text_.Find(key_, match, static_cast<std::int64_t>(key_.size())) == match;
}

Position HitFinder::Next(Position from) {
    const auto keyLength = static_cast<std::int64_t>(key_.size());
    if (key_.empty()) return kNoPosition;
    // A key longer than the text makes the bound negative, so the loop never runs.
    for (from = std::max(from, Position(0)); from <= text_.End() - keyLength;) {
        if (from < stretchBegin_ || from >= stretchEnd_) FindStretch(from);
        while (next_ < matches_.size() && matches_[next_] < from) ++next_;
        // The cursor stays on a match that is returned; the next call skips it only if its `from`
        // lies beyond. Rejected matches are passed for good.
        for (; next_ < matches_.size(); ++next_) {
            const Position match = matches_[next_];
            if (IsOccurrence(match)) return match;
        }
        from = stretchEnd_;
    }
    return kNoPosition;
}

void HitFinder::FindStretch(Position from) {
    const Position size = text_.End();
    const auto keyLength = static_cast<std::int64_t>(key_.size());
    // Rounded up: 20 MiB left in 8 MiB parts makes 3 parts, even with 8 threads.
    const std::int64_t parts =
        std::max<std::int64_t>(1, std::min<std::int64_t>(threads_, (size - from + partSize_ - 1) / partSize_));
    std::vector<std::vector<Position>> found(static_cast<std::size_t>(parts));
    // Where each part's matches stop being complete: its end, or past its last kept match.
    std::vector<Position> complete(static_cast<std::size_t>(parts));
    const char* const base = text_.Bytes().data();
    WorkerThreads workers(static_cast<unsigned>(parts));
    // Each thread writes only its own slots of `found` and `complete`, so no lock is needed.
    workers.Run(static_cast<std::size_t>(parts), [&](std::size_t part) {
        const Position begin = from + static_cast<std::int64_t>(part) * partSize_;
        const Position end = std::min(size, begin + partSize_);
        // A match that begins in the part may end in the next one.
        const char* const last = base + std::min(size, end + keyLength - 1).get();
        std::vector<Position>& matches = found[part];
        complete[part] = end;
        for (const char* p = base + begin.get(); p < base + end.get();) {
            p = FindMatch(p, last);
            if (!p || p >= base + end.get()) break;
            matches.push_back(Position(p - base));
            if (matches.size() == matchesPerPart_) {
                complete[part] = Position(p - base + 1);
                break;
            }
            // One byte on, not a key's length, so overlapping matches are kept: "aa" in "aaa"
            // gives 0 and 1.
            ++p;
        }
    });
    matches_.clear();
    next_ = 0;
    stretchBegin_ = from;
    stretchEnd_ = from;
    for (std::size_t part = 0; part < found.size(); ++part) {
        matches_.insert(matches_.end(), found[part].begin(), found[part].end());
        stretchEnd_ = complete[part];
        const Position partBegin = from + static_cast<std::int64_t>(part) * partSize_;
        // Matches of later parts are dropped, as keeping them would leave a gap. If an 8 MiB part
        // fills up after 1 MiB, the stretch ends there and the next parts take 1 MiB.
        if (complete[part] < std::min(size, partBegin + partSize_)) {
            // The key is frequent here: the next parts are cut to what one part's matches
            // covered, so that the threads' work is not thrown away.
            partSize_ = std::max(complete[part] - partBegin, std::min(kSmallestPart, largestPart_));
            return;
        }
    }
    // No part was cut short, so the size recovers step by step, from 1 MiB to 2, 4 and 8.
    partSize_ = std::min(partSize_ * 2, largestPart_);
}

}  // namespace velmora
