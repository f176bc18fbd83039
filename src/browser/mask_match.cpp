#include "browser/mask_match.h"

#include <cstdint>
#include <optional>

#include "viewer/cp932.h"
#include "viewer/utf8.h"

namespace velmora {
namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// A well-formed sequence is one character; any other byte is a character of its own, so an
// overlong form or a surrogate cannot take the bytes after it into one "?".
int Utf8CharLength(std::string_view text, std::size_t pos) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data()) + pos;
    if (bytes[0] < 0x80) return 1;
    const int length = utf8::DecodeSequence(bytes, text.size() - pos).length;
    return length == 0 ? 1 : length;
}

int CharLengthIn(paths::Style style, std::string_view text, std::size_t pos) {
    return style == paths::Style::Posix ? Utf8CharLength(text, pos) : cp932::CharLength(text, pos);
}

// The name cut after the third character of its extension, or nothing when its extension is
// not longer than that.
std::optional<std::string_view> ShortFormOf(std::string_view name, paths::Style style) {
    const std::size_t dot = name.rfind('.');
    // Most names fail here: an extension of three bytes or fewer has no longer form.
    if (dot == std::string_view::npos || name.size() - dot - 1 <= kShortExtensionLength)
        return std::nullopt;
    std::size_t end = dot + 1;
    for (std::size_t chars = 0; chars < kShortExtensionLength; ++chars) {
        if (end >= name.size()) return std::nullopt;
        end += static_cast<std::size_t>(CharLengthIn(style, name, end));
    }
    if (end >= name.size()) return std::nullopt;
    return name.substr(0, end);
}

}  // namespace

MaskName::MaskName(std::string_view name, paths::Style style)
    : name_(name), shortForm_(ShortFormOf(name, style)) {}

MaskPattern::MaskPattern(std::string_view pattern, paths::Style style) : style_(style) {
    for (std::size_t i = 0; i < pattern.size();) {
        const int length = CharLength(pattern, i);
        if (length > 1) {
            // Letter case is folded for single-byte characters only: the second byte of a
            // two-byte character may fall in the range of the ASCII letters.
            pattern_.append(pattern.substr(i, static_cast<std::size_t>(length)));
        } else if (pattern[i] != '*' || pattern_.empty() || pattern_.back() != '*') {
            pattern_ += FoldAscii(pattern[i]);
        }
        i += static_cast<std::size_t>(length);
    }
    matchesEverything_ = pattern_ == "*" || pattern_ == "*.*";
    if (const std::size_t dot = pattern_.rfind('.'); dot != std::string::npos) {
        const std::string_view extension = std::string_view(pattern_).substr(dot + 1);
        matchesLongerExtension_ = extension.find_first_of("*?") == std::string_view::npos &&
                                  CharCount(extension) == kShortExtensionLength;
    }
    if (style_ == paths::Style::Posix && pattern_.size() > 1 && pattern_[0] == '*') {
        isAsciiSuffix_ = true;
        for (std::size_t i = 1; i < pattern_.size(); ++i)
            if (!IsAscii(pattern_[i]) || pattern_[i] == '*' || pattern_[i] == '?')
                isAsciiSuffix_ = false;
    }
}

std::size_t MaskPattern::CharCount(std::string_view text) const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += static_cast<std::size_t>(CharLength(text, i)))
        ++count;
    return count;
}

int MaskPattern::CharLength(std::string_view text, std::size_t pos) const {
    return CharLengthIn(style_, text, pos);
}

bool MaskPattern::CharacterMatches(std::string_view nameChar, std::string_view patternChar) {
    if (patternChar == "?") return true;
    if (nameChar.size() == 1 && patternChar.size() == 1)
        return FoldAscii(nameChar[0]) == patternChar[0];
    return nameChar == patternChar;
}

bool MaskPattern::Matches(std::string_view name) const { return Matches(MaskName(name, style_)); }

bool MaskPattern::Matches(const MaskName& name) const {
    if (matchesEverything_ || MatchesAsWritten(name.Name())) return true;
    return matchesLongerExtension_ && name.ShortForm() && MatchesAsWritten(*name.ShortForm());
}

bool MaskPattern::MatchesAsWritten(std::string_view name) const {
    if (isAsciiSuffix_) {
        const std::string_view suffix = std::string_view(pattern_).substr(1);
        if (name.size() < suffix.size()) return false;
        const std::string_view end = name.substr(name.size() - suffix.size());
        for (std::size_t i = 0; i < suffix.size(); ++i)
            if (FoldAscii(end[i]) != suffix[i]) return false;
        return true;
    }
    return MatchesFrom(name);
}

bool MaskPattern::MatchesFrom(std::string_view name) const {
    constexpr std::size_t kNoStar = std::string::npos;
    std::size_t p = 0;  // into pattern_
    std::size_t n = 0;  // into name
    std::size_t afterStar = kNoStar;
    std::size_t retryFrom = 0;  // where the rest after the last "*" is tried next
    while (n < name.size()) {
        const int nameLength = CharLength(name, n);
        if (p < pattern_.size()) {
            if (pattern_[p] == '*') {
                afterStar = ++p;
                retryFrom = n;
                continue;
            }
            const int patternLength = CharLength(pattern_, p);
            const bool same = CharacterMatches(
                name.substr(n, static_cast<std::size_t>(nameLength)),
                std::string_view(pattern_).substr(p, static_cast<std::size_t>(patternLength)));
            if (same) {
                p += static_cast<std::size_t>(patternLength);
                n += static_cast<std::size_t>(nameLength);
                continue;
            }
        }
        if (afterStar == kNoStar) return false;
        // The last "*" takes one more character and the rest of the pattern is tried after it;
        // earlier stars never need to move, since the last one can take whatever they would.
        retryFrom += static_cast<std::size_t>(CharLength(name, retryFrom));
        n = retryFrom;
        p = afterStar;
    }
    while (p < pattern_.size() && pattern_[p] == '*') ++p;
    return p == pattern_.size();
}

std::vector<std::string_view> SplitMaskList(std::string_view maskList) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = maskList.find(';', start);
        if (end == std::string_view::npos) {
            parts.push_back(maskList.substr(start));
            return parts;
        }
        parts.push_back(maskList.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<MaskPattern> CompileMaskList(std::string_view maskList, paths::Style style) {
    std::vector<MaskPattern> patterns;
    for (const std::string_view part : SplitMaskList(maskList)) patterns.emplace_back(part, style);
    return patterns;
}

bool MatchesMask(std::string_view name, std::string_view pattern, paths::Style style) {
    return MaskPattern(pattern, style).Matches(name);
}

}  // namespace velmora
