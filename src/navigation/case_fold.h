#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The case folding of the search that ignores case: the ASCII letters A-Z / a-z and the
// full-width Latin letters Ａ-Ｚ / ａ-ｚ (82 60-82 79 and 82 81-82 9A) match their other case;
// every other character, kana, Greek and Cyrillic included, matches only itself.
namespace velmora::case_fold {

// The lower-case form of the character of code page 932 whose bytes are `lead` (0 for a
// single byte) and `byte`: the byte that differs, or `byte` itself when nothing folds.
constexpr std::uint8_t Lower(std::uint8_t lead, std::uint8_t byte) {
    if (lead == 0)
        return byte >= 'A' && byte <= 'Z' ? static_cast<std::uint8_t>(byte + 0x20) : byte;
    if (lead == 0x82 && byte >= 0x60 && byte <= 0x79) return static_cast<std::uint8_t>(byte + 0x21);
    return byte;
}
// The upper-case form, the same way round.
constexpr std::uint8_t Upper(std::uint8_t lead, std::uint8_t byte) {
    if (lead == 0)
        return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 0x20) : byte;
    if (lead == 0x82 && byte >= 0x81 && byte <= 0x9A) return static_cast<std::uint8_t>(byte - 0x21);
    return byte;
}

// A search key made ready for a search that ignores case: for every byte of the key, the two
// values a text byte may have there (equal where the byte folds to nothing else).
class FoldedKey {
  public:
    explicit FoldedKey(std::string_view key);

    std::size_t Size() const { return lower_.size(); }
    const std::string& Key() const { return key_; }

    // The first place in [first, last) where the key's bytes stand with either case of each
    // letter, wholly before `last`; nullptr when there is none. A place found is a candidate
    // only: MatchesAt tells whether its characters match.
    const char* FindCandidate(const char* first, const char* last) const;

    // Whether the characters of `text` from `at`, a character boundary, are the key's
    // characters with either case of each letter. Ends on a character boundary when it does.
    bool MatchesAt(std::string_view text, std::size_t at) const;

  private:
    std::string key_;
    std::string lower_;
    std::string upper_;
    // The byte the scan looks for first, and where it stands in the key.
    std::size_t anchor_ = 0;
};

}  // namespace velmora::case_fold
