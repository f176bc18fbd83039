#include "navigation/case_fold.h"

#include <cstring>

#include "viewer/cp932.h"

namespace velmora::case_fold {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// Whether a byte of the word is zero.
constexpr bool HasZeroByte(std::uint64_t word) { return ((word - kOnes) & ~word & kHighs) != 0; }

// The first byte in [first, last) that is `a` or `b`. Eight bytes are compared at once, so
// that a letter is looked for in both cases at about the speed of memchr.
const char* FindEither(const char* first, const char* last, std::uint8_t a, std::uint8_t b) {
    if (a == b)
        return static_cast<const char*>(
            std::memchr(first, a, static_cast<std::size_t>(last - first)));
    const std::uint64_t wordA = kOnes * a;
    const std::uint64_t wordB = kOnes * b;
    const char* p = first;
    for (; last - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (HasZeroByte(word ^ wordA) || HasZeroByte(word ^ wordB)) break;
    }
    for (; p < last; ++p) {
        const auto byte = static_cast<std::uint8_t>(*p);
        if (byte == a || byte == b) return p;
    }
    return nullptr;
}

}  // namespace

FoldedKey::FoldedKey(std::string_view key) : key_(key), lower_(key), upper_(key) {
    bool anchored = false;
    for (std::size_t at = 0; at < key.size();) {
        const int length = cp932::CharLength(key, at);
        const std::uint8_t lead = length == 2 ? static_cast<std::uint8_t>(key[at]) : 0;
        const std::size_t last = at + static_cast<std::size_t>(length) - 1;
        const auto byte = static_cast<std::uint8_t>(key[last]);
        lower_[last] = static_cast<char>(Lower(lead, byte));
        upper_[last] = static_cast<char>(Upper(lead, byte));
        // Lead bytes are the most frequent bytes of Japanese text; the scan looks for the
        // first trail byte instead, or the first byte when the key has no double-byte one.
        if (length == 2 && !anchored) {
            anchor_ = last;
            anchored = true;
        }
        at += static_cast<std::size_t>(length);
    }
}

const char* FoldedKey::FindCandidate(const char* first, const char* last) const {
    const auto n = static_cast<std::ptrdiff_t>(Size());
    if (n == 0 || last - first < n) return nullptr;
    const auto anchor = static_cast<std::ptrdiff_t>(anchor_);
    const auto a = static_cast<std::uint8_t>(lower_[anchor_]);
    const auto b = static_cast<std::uint8_t>(upper_[anchor_]);
    // The anchor of a candidate that ends before `last`.
    const char* const anchorsEnd = last - n + anchor + 1;
    for (const char* p = first + anchor; p < anchorsEnd;) {
        p = FindEither(p, anchorsEnd, a, b);
        if (!p) return nullptr;
        const char* const candidate = p - anchor;
        std::ptrdiff_t i = 0;
        for (; i < n; ++i)
            if (candidate[i] != lower_[static_cast<std::size_t>(i)] &&
                candidate[i] != upper_[static_cast<std::size_t>(i)])
                break;
        if (i == n) return candidate;
        ++p;
    }
    return nullptr;
}

bool FoldedKey::MatchesAt(std::string_view text, std::size_t at) const {
    if (at > text.size() || text.size() - at < Size()) return false;
    for (std::size_t k = 0; k < Size();) {
        const int length = cp932::CharLength(key_, k);
        if (cp932::CharLength(text, at + k) != length) return false;
        // The lead byte of a double-byte character never folds.
        if (length == 2 && text[at + k] != key_[k]) return false;
        const std::size_t last = k + static_cast<std::size_t>(length) - 1;
        if (text[at + last] != lower_[last] && text[at + last] != upper_[last]) return false;
        k += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace velmora::case_fold
