#include "navigation/search_stream.h"

#include <algorithm>
#include <cstring>

#include "viewer/cp932.h"
#include "viewer/document_text.h"

namespace velmora {
StreamTextSearch::StreamTextSearch(std::string_view key, bool ignoreCase)
    : key_(key), normalize_(key.find_first_of("\r\n") != std::string_view::npos) {
    if (ignoreCase) folded_.emplace(key);
}

bool StreamTextSearch::Feed(std::string_view piece) {
    if (!piece.empty()) std::memcpy(Room(piece.size()), piece.data(), piece.size());
    return Commit(piece.size());
}

char* StreamTextSearch::Room(std::size_t size) {
    const std::size_t need = window_.Size() + size;
    if (need > window_.Capacity())
        window_.Reserve(std::max(need, window_.Capacity() + window_.Capacity() / 2));
    return window_.MutableData() + window_.Size();
}

bool StreamTextSearch::Commit(std::size_t count) {
    if (found_ || key_.empty()) return found_;
    TakeAppended(count);
    // The last byte waits for the next piece: whether the key's last byte ends a character
    // can depend on the byte after it.
    SearchBefore(Size() - 1);
    if (!found_) DropSearchedBytes();
    return found_;
}

bool StreamTextSearch::Finish() {
    if (found_ || key_.empty()) return found_;
    if (normalize_) normalizer_.Finish(window_);
    SearchBefore(Size());
    return found_;
}

void StreamTextSearch::TakeAppended(std::size_t count) {
    if (count == 0) return;
    char* const begin = window_.MutableData() + window_.Size();
    char* const end = begin + count;
    if (normalize_) {
        const std::string stored(begin, count);
        normalizer_.Feed(stored, window_);
        // The normalizer also records where lines start, which no search needs.
        (void)normalizer_.TakeLineStarts();
        return;
    }
    // Most files hold no NUL byte at all, and then nothing moves.
    char* out = static_cast<char*>(std::memchr(begin, '\0', count));
    if (!out) {
        window_.SetSize(window_.Size() + count);
        return;
    }
    for (const char* p = out; p < end;) {
        if (*p == '\0') {
            ++p;
            continue;
        }
        const auto* nul =
            static_cast<const char*>(std::memchr(p, '\0', static_cast<std::size_t>(end - p)));
        const char* const stop = nul ? nul : end;
        std::memmove(out, p, static_cast<std::size_t>(stop - p));
        out += stop - p;
        p = stop;
    }
    window_.SetSize(static_cast<std::size_t>(out - window_.MutableData()));
}

void StreamTextSearch::SearchBefore(Index limit) {
    const auto n = static_cast<Index>(key_.size());
    while (limit - searchFrom_ >= n) {
        const char* const base = window_.Data();
        const char* const found = folded_ ? folded_->FindCandidate(base + searchFrom_, base + limit)
                                          : FindBytes(base + searchFrom_, base + limit, key_);
        if (!found) break;
        const Index hit = found - base;
        if (OnBoundaries(hit)) {
            found_ = true;
            return;
        }
        searchFrom_ = hit + 1;
    }
    // Every occurrence that fits before the limit has been looked at.
    searchFrom_ = std::max(searchFrom_, limit - n + 1);
}

bool StreamTextSearch::OnBoundaries(Index hit) const {
    // A byte that is never a trail byte always begins a character.
    if (cp932::IsTrailByte(At(hit)) && !IsCharBoundary(hit)) return false;
    if (folded_) return folded_->MatchesAt(window_.View(), static_cast<std::size_t>(hit));
    return cp932::EndsOnBoundary(window_.View(), static_cast<std::size_t>(hit), key_.size());
}

bool StreamTextSearch::IsCharBoundary(Index p) const {
    const Index known = knownBoundary_ <= p ? knownBoundary_ : 0;
    knownBoundary_ = static_cast<Index>(
        cp932::BoundaryAtOrAfter(window_.View(), static_cast<std::size_t>(known), static_cast<std::size_t>(p)));
    return knownBoundary_ == p;
}

void StreamTextSearch::DropSearchedBytes() {
    Index keep = searchFrom_;
    while (keep > knownBoundary_ && cp932::IsTrailByte(At(keep - 1))) --keep;
    // Walking on to the last boundary before searchFrom_ keeps the tail short even where no
    // byte marks a boundary, as in a long run of double-byte characters.
    const std::string_view text = window_.View();
    while (keep < searchFrom_) {
        const int length = cp932::CharLength(text, static_cast<std::size_t>(keep));
        if (keep + length > searchFrom_) break;
        keep += length;
    }
    const auto drop = static_cast<std::size_t>(keep);
    if (drop == 0) return;
    std::memmove(window_.MutableData(), window_.Data() + drop, window_.Size() - drop);
    window_.SetSize(window_.Size() - drop);
    searchFrom_ -= keep;
    knownBoundary_ = 0;
}

}  // namespace velmora
