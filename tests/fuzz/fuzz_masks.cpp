// File masks, mask lists and path rules: the mask matcher against a matcher that tries every
// split of the name, character by character; a mask list split against a plain cut at every
// ";"; and the path rules against a walk over the path's characters and a resolution of "."
// and ".." with a stack.
#include <fuzzer/FuzzedDataProvider.h>

#include "browser/mask_match.h"
#include "browser/path_rules.h"
#include "fuzz_support.h"

using namespace velmora;
using paths::Style;

namespace {

// Bytes that a character beginning at `pos` covers: a code page 932 pair on Windows; on POSIX a
// well-formed UTF-8 sequence (no overlong form, no surrogate, nothing above U+10FFFF), else 1.
std::size_t ReferenceCharLength(std::string_view s, std::size_t pos, Style style) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[pos + k]); };
    if (style == Style::Windows) {
        const bool pair =
            fuzz::ReferenceLead(b(0)) && pos + 1 < s.size() && fuzz::ReferenceTrail(b(1));
        return pair ? 2 : 1;
    }
    const unsigned char lead = b(0);
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (length == 1 || pos + length > s.size()) return 1;
    if (b(1) < low || b(1) > high) return 1;
    for (std::size_t k = 2; k < length; ++k)
        if ((b(k) & 0xC0) != 0x80) return 1;
    return length;
}

std::vector<std::string> Characters(std::string_view s, Style style) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = ReferenceCharLength(s, i, style);
        characters.emplace_back(s.substr(i, n));
        i += n;
    }
    return characters;
}

std::string Folded(const std::string& c) {
    if (c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z')
        return std::string(1, static_cast<char>(c[0] - 'A' + 'a'));
    return c;
}

bool ReferenceMatchesAsWritten(std::string_view name, std::string_view pattern, Style style) {
    std::vector<std::string> p;
    for (const std::string& c : Characters(pattern, style))
        if (c != "*" || p.empty() || p.back() != "*") p.push_back(Folded(c));
    if (p == std::vector<std::string>{"*"} || p == std::vector<std::string>{"*", ".", "*"})
        return true;
    const std::vector<std::string> n = Characters(name, style);
    // matches[i][j]: the first i pattern characters match the first j name characters.
    std::vector<std::vector<bool>> matches(p.size() + 1, std::vector<bool>(n.size() + 1, false));
    matches[0][0] = true;
    for (std::size_t i = 1; i <= p.size(); ++i) {
        for (std::size_t j = 0; j <= n.size(); ++j) {
            if (p[i - 1] == "*")
                matches[i][j] = matches[i - 1][j] || (j > 0 && matches[i][j - 1]);
            else if (j > 0)
                matches[i][j] =
                    matches[i - 1][j - 1] && (p[i - 1] == "?" || p[i - 1] == Folded(n[j - 1]));
        }
    }
    return matches[p.size()][n.size()];
}

// The index of the last "." among the characters, or their count when there is none.
std::size_t LastDot(const std::vector<std::string>& characters) {
    for (std::size_t i = characters.size(); i-- > 0;)
        if (characters[i] == ".") return i;
    return characters.size();
}

// A pattern whose extension is three characters without a wildcard also matches the name with
// a longer extension cut to its first three characters.
bool ReferenceMatches(std::string_view name, std::string_view pattern, Style style) {
    if (ReferenceMatchesAsWritten(name, pattern, style)) return true;
    const std::vector<std::string> p = Characters(pattern, style);
    const std::size_t patternDot = LastDot(p);
    if (patternDot == p.size() || p.size() - patternDot - 1 != 3) return false;
    for (std::size_t i = patternDot + 1; i < p.size(); ++i)
        if (p[i] == "*" || p[i] == "?") return false;
    const std::vector<std::string> n = Characters(name, style);
    const std::size_t nameDot = LastDot(n);
    if (nameDot == n.size() || n.size() - nameDot - 1 <= 3) return false;
    std::string shortForm;
    for (std::size_t i = 0; i <= nameDot + 3; ++i) shortForm += n[i];
    return ReferenceMatchesAsWritten(shortForm, pattern, style);
}

std::size_t ReferenceLastComponentStart(std::string_view path, Style style) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t n = ReferenceCharLength(path, i, Style::Windows);
        const bool separator =
            style == Style::Posix ? path[i] == '/' : n == 1 && (path[i] == '\\' || path[i] == ':');
        if (separator) start = i + 1;
        i += style == Style::Posix ? 1 : n;
    }
    return start;
}

std::string ReferenceNormalizePath(std::string_view path) {
    std::vector<std::string> stack;
    std::string component;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') {
            component += path[i];
            continue;
        }
        if (component == "..") {
            if (!stack.empty()) stack.pop_back();
        } else if (!component.empty() && component != ".") {
            stack.push_back(component);
        }
        component.clear();
    }
    std::string normal;
    for (const std::string& c : stack) normal += "/" + c;
    return normal.empty() ? "/" : normal;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const Style style = input.ConsumeBool() ? Style::Windows : Style::Posix;
    const std::string maskList = input.ConsumeRandomLengthString(40);
    const std::string name = input.ConsumeRandomLengthString(60);

    // The list splits at every ";", and each part matches as the reference says.
    std::vector<std::string> parts{""};
    for (char c : maskList) {
        if (c == ';')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    const auto split = SplitMaskList(maskList);
    fuzz::Check(split.size() == parts.size(), "mask list parts");
    const auto compiled = CompileMaskList(maskList, style);
    const MaskName prepared(name, style);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        fuzz::Check(split[i] == parts[i], "mask list part");
        const bool expected = ReferenceMatches(name, parts[i], style);
        fuzz::Check(compiled[i].Matches(name) == expected, "mask",
                    fuzz::Hex(parts[i]) + "against " + fuzz::Hex(name) +
                        (expected ? "should match" : "should not"));
        fuzz::Check(compiled[i].Matches(prepared) == expected, "mask against a prepared name");
    }

    // Path rules on the name taken as a path.
    const std::string& path = name;
    const std::size_t start = paths::LastComponentStart(path, style);
    fuzz::Check(start == ReferenceLastComponentStart(path, style), "last component",
                fuzz::Hex(path));
    fuzz::Check(paths::LastComponent(path, style) == path.substr(start), "last component text");
    const std::string folder = paths::FolderPart(path, style);
    fuzz::Check(path.starts_with(folder), "the folder part begins the path");
    // An entry without separators joins to a path whose last component it is, unless the
    // folder ends inside a character (no real folder does).
    const std::string entry = input.ConsumeRandomLengthString(20);
    const bool folderEndsInsideCharacter =
        style == Style::Windows && !folder.empty() &&
        fuzz::ReferenceLead(static_cast<unsigned char>(folder.back())) &&
        ReferenceLastComponentStart(folder + "\\", style) != folder.size() + 1;
    const bool entryHasSeparator =
        entry.find_first_of(style == Style::Posix ? "/" : "\\:") != std::string::npos;
    if (!entryHasSeparator && !folderEndsInsideCharacter) {
        const std::string joined = paths::JoinFileName(folder, entry, style);
        fuzz::Check(paths::LastComponent(joined, style) == entry || folder.empty(), "join",
                    fuzz::Hex(folder) + "+ " + fuzz::Hex(entry) + "= " + fuzz::Hex(joined));
    }
    if (style == Style::Posix) {
        const std::string absolute = "/" + path;
        const std::string normal = paths::NormalizePath(absolute);
        fuzz::Check(normal == ReferenceNormalizePath(absolute), "normalized path",
                    fuzz::Hex(absolute));
        fuzz::Check(paths::NormalizePath(normal) == normal, "normalizing twice");
    }
    return 0;
}
