#include "navigation/pattern_loops.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "viewer/cp932.h"

namespace velmora {

std::size_t IntervalLength(std::string_view text) {
    if (!text.starts_with('{')) return 0;
    const std::size_t close = text.find('}');
    if (close == std::string_view::npos || close < 2) return 0;
    const std::string_view inside = text.substr(1, close - 1);
    const std::size_t comma = inside.find(',');
    const auto digits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (comma == std::string_view::npos) return digits(inside) ? close + 1 : 0;
    const std::string_view low = inside.substr(0, comma);
    const std::string_view high = inside.substr(comma + 1);
    if (!digits(low) || !digits(high) || (low.empty() && high.empty())) return 0;
    return close + 1;
}

namespace {

constexpr std::size_t kCannot = 0;

std::size_t CharAt(std::string_view p, std::size_t at) {
    return at < p.size() ? static_cast<std::size_t>(cp932::CharLength(p, at)) : 0;
}

// The length of the escape that begins with the backslash at `at`, or kCannot.
std::size_t EscapeLength(std::string_view p, std::size_t at) {
    const std::size_t next = at + 1;
    if (next >= p.size()) return kCannot;
    const char c = p[next];
    const auto through = [&](std::size_t from, char close) -> std::size_t {
        const std::size_t end = p.find(close, from);
        return end == std::string_view::npos ? kCannot : end + 1 - at;
    };
    const auto upTo = [&](std::size_t most, auto&& isDigit) {
        std::size_t end = next + 1;
        while (end < p.size() && end - next - 1 < most &&
               isDigit(static_cast<unsigned char>(p[end])))
            ++end;
        return end - at;
    };
    const auto hex = [](unsigned char d) { return std::isxdigit(d) != 0; };
    const auto octal = [](unsigned char d) { return d >= '0' && d <= '7'; };
    switch (c) {
        case 'x':
        case 'u':
            if (p.substr(next + 1, 1) == "{") return through(next + 1, '}');
            return upTo(c == 'x' ? 2 : 4, hex);
        case 'p':
        case 'P':
            return p.substr(next + 1, 1) == "{" ? through(next + 1, '}') : 2;
        case 'k':
        case 'g':
            if (p.substr(next + 1, 1) == "<") return through(next + 1, '>');
            if (p.substr(next + 1, 1) == "'") return through(next + 2, '\'');
            return 2;
        case '0':
            return upTo(2, octal);
        case 'c':
        case 'C':
        case 'M':
            // Control and meta characters may nest escapes: not followed here.
            return kCannot;
        default:
            // A back reference of one digit; one of several digits may be read as an octal
            // character and the digits after it, depending on the number of groups.
            if (c >= '1' && c <= '9')
                return next + 1 < p.size() && std::isdigit(static_cast<unsigned char>(p[next + 1]))
                           ? kCannot
                           : 2;
            return 1 + CharAt(p, next);
    }
}

// The length of the character class that begins at `at`, or kCannot.
std::size_t ClassLength(std::string_view p, std::size_t at) {
    std::size_t i = at + 1;
    int depth = 1;
    const auto opening = [&] {
        if (p.substr(i, 1) == "^") ++i;
        // A `]` first in a class is one of its characters.
        if (p.substr(i, 1) == "]") ++i;
    };
    opening();
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\\') {
            const std::size_t length = EscapeLength(p, i);
            if (length == kCannot) return kCannot;
            i += length;
        } else if (c == '[' && p.substr(i, 2) == "[:") {
            const std::size_t end = p.find(":]", i + 2);
            if (end == std::string_view::npos) return kCannot;
            i = end + 2;
        } else if (c == '[') {
            ++depth;
            ++i;
            opening();
        } else if (c == ']') {
            ++i;
            if (--depth == 0) return i - at;
        } else {
            i += CharAt(p, i);
        }
    }
    return kCannot;
}

bool IsQuantifier(char c) { return c == '*' || c == '+' || c == '?'; }

}  // namespace

std::optional<std::string> WithLoopChecks(std::string_view p, std::string_view check) {
    std::string out;
    out.reserve(p.size() + 8 * check.size());
    // For each open group, whether it is a look-behind.
    std::vector<bool> groups;
    const auto inLookBehind = [&] { return std::find(groups.begin(), groups.end(), true) != groups.end(); };
    for (std::size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (IsQuantifier(c) || IntervalLength(p.substr(i)) > 0) {
            // The whole run of quantifiers (a lazy or possessive mark, a repeat of a repeat),
            // then the check, unless the run repeats nothing (a lone `?`).
            bool repeats = false;
            for (std::size_t interval; i < p.size(); i += interval) {
                interval = IntervalLength(p.substr(i));
                if (interval == 0 && !IsQuantifier(p[i])) break;
                if (interval == 0) interval = 1;
                repeats = repeats || p[i] != '?';
                out += p.substr(i, interval);
            }
            if (repeats && !inLookBehind()) out += check;
            continue;
        }
        std::size_t length = 1;
        if (c == '\\') {
            length = EscapeLength(p, i);
            if (length == kCannot) return std::nullopt;
            // A call of a subexpression may recur without any repeat.
            if (p[i + 1] == 'g' && length > 2 && !inLookBehind()) out += check;
        } else if (c == '[') {
            length = ClassLength(p, i);
            if (length == kCannot) return std::nullopt;
        } else if (c == '(') {
            bool lookBehind = false;
            if (p.substr(i, 2) == "(?") {
                const std::string_view rest = p.substr(i + 2);
                if (rest.starts_with('#')) return std::nullopt;
                lookBehind = rest.starts_with("<=") || rest.starts_with("<!");
                // Options for what follows (?imx-imx) or for a group (?imx-imx:...); the
                // extended option x lets blanks and comments stand between an atom and its
                // quantifier.
                std::size_t end = i + 2;
                bool on = true;
                while (end < p.size() && (std::isalpha(static_cast<unsigned char>(p[end])) || p[end] == '-')) {
                    if (p[end] == '-') on = false;
                    if (p[end] == 'x' && on) return std::nullopt;
                    ++end;
                }
                if (end > i + 2 && end < p.size() && p[end] == ')') {
                    out += p.substr(i, end + 1 - i);
                    i = end + 1;
                    continue;
                }
            }
            groups.push_back(lookBehind);
        } else if (c == ')') {
            if (groups.empty()) return std::nullopt;
            groups.pop_back();
        } else {
            length = CharAt(p, i);
        }
        out += p.substr(i, length);
        i += length;
    }
    if (!groups.empty()) return std::nullopt;
    return out;
}

}  // namespace velmora
