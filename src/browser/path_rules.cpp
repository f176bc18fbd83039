/*
 * Splits, joins and normalizes paths as text alone, without asking the file system. POSIX paths
 * can be searched byte by byte, while code page 932 paths are walked from the front, because the
 * second byte of a character can equal a backslash or a letter. RootLength settles where the root
 * ends, and NormalizePath and PathLevels split only what lies after it. MakeAbsolute joins first
 * and leaves the clean-up to NormalizePath, whose output is the form that PathLevels and
 * SameFolder expect. No state is kept between calls.
 */
#include "browser/path_rules.h"

#include "viewer/cp932.h"

namespace velmora::paths {
namespace {

// The colon counts, so the last component of "C:a.txt" is "a.txt". "/" does not count here, though
// IsSlash accepts it for Windows.
bool IsWindowsSeparator(char c) { return c == '\\' || c == ':'; }

// The offset of the last character of a code page 932 path. Only a walk from the start knows
// whether a byte begins a character or is the second byte of one.
std::size_t LastCharStart(std::string_view path) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < path.size();
         i += static_cast<std::size_t>(cp932::CharLength(path, i)))
        last = i;
    return last;
}

// The offset of the last single-byte `wanted` in a code page 932 path, or npos.
std::size_t FindLastSingleByte(std::string_view path, char wanted) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < path.size();) {
        const int length = cp932::CharLength(path, i);
        if (length == 1 && path[i] == wanted) found = i;
        i += static_cast<std::size_t>(length);
    }
    return found;
}

bool EndsWithSeparator(std::string_view folder, Style style) {
    if (folder.empty()) return false;
    if (style == Style::Posix) return folder.back() == '/';
    const std::size_t last = LastCharStart(folder);
    // The last character must be one byte long: a two-byte character ending in 0x5C is no
    // separator. A colon is not accepted either, so joining "C:" and "a" gives "C:\a".
    return last + 1 == folder.size() && folder[last] == '\\';
}

}  // namespace

std::size_t LastComponentStart(std::string_view path, Style style) {
    if (style == Style::Posix) {
        const std::size_t slash = path.rfind('/');
        return slash == std::string_view::npos ? 0 : slash + 1;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size();) {
        const int length = cp932::CharLength(path, i);
        // A trailing separator moves the start to path.size(), which makes the last component
        // empty.
        if (length == 1 && IsWindowsSeparator(path[i])) start = i + 1;
        i += static_cast<std::size_t>(length);
    }
    return start;
}

std::string LastComponent(std::string_view path, Style style) {
    return std::string(path.substr(LastComponentStart(path, style)));
}

std::string_view CutName(std::string_view name, std::size_t maxBytes, Style style) {
    // Past this test name[maxBytes] exists, so both branches may look at the byte just after the
    // cut.
    if (name.size() <= maxBytes) return name;
    std::size_t cut = 0;
    if (style == Style::Posix) {
        // A UTF-8 continuation byte (10xxxxxx) never begins a character.
        cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    } else {
        // `cut` trails `next` and stops at the last character boundary not beyond maxBytes: with
        // two-byte characters and maxBytes 3, `next` goes 0, 2, 4 and the cut is 2.
        for (std::size_t next = 0; next <= maxBytes;
             next += static_cast<std::size_t>(cp932::CharLength(name, next)))
            cut = next;
    }
    return name.substr(0, cut);
}

// Decided by spelling alone: a folder called "v1.0" counts as a file, a file called "README" does
// not.
bool NamesFile(std::string_view path, Style style) {
    const std::string_view last = path.substr(LastComponentStart(path, style));
    if (style == Style::Posix) return last.find('.') != std::string_view::npos;
    // The component starts just after a single-byte separator, so a walk from there keeps to
    // character boundaries.
    return FindLastSingleByte(last, '.') != std::string_view::npos;
}

std::string FolderPart(std::string_view path, Style style) {
    const std::size_t separator =
        style == Style::Posix ? path.rfind('/') : FindLastSingleByte(path, '\\');
    // "a.txt" has no folder part, and neither has "C:a.txt", since only a backslash is searched
    // for on Windows.
    if (separator == std::string_view::npos) return {};
    const std::string_view before = path.substr(0, separator);
    // A root keeps its separator: "/", "\" and "C:\".
    const bool root = before.empty() || (style == Style::Windows && before.back() == ':');
    return std::string(path.substr(0, root ? separator + 1 : separator));
}

std::string JoinFileName(std::string_view folder, std::string_view entry, Style style) {
    std::string joined(folder);
    if (!folder.empty() && !EndsWithSeparator(folder, style))
        joined += style == Style::Posix ? '/' : '\\';
    joined += entry;
    return joined;
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsSlash(char c, Style style) { return c == '/' || (style == Style::Windows && c == '\\'); }

// The components after `from`, split at single-byte separators ("/" and, on Windows, "\"
// outside two-byte characters).
std::vector<std::string_view> SplitComponents(std::string_view path, std::size_t from,
                                              Style style) {
    // Repeated separators give empty components, a trailing one gives none: "a//b/" yields "a", ""
    // and "b". RootLength needs the empty ones to reject a missing server name; other callers skip
    // them. The views point into `path`, which must outlive them.
    std::vector<std::string_view> components;
    std::size_t start = from;
    for (std::size_t i = from; i < path.size();) {
        const int length = style == Style::Windows ? cp932::CharLength(path, i) : 1;
        if (length == 1 && IsSlash(path[i], style)) {
            components.push_back(path.substr(start, i - start));
            start = i + 1;
        }
        i += static_cast<std::size_t>(length);
    }
    if (start < path.size()) components.push_back(path.substr(start));
    return components;
}

// The length of the root that RootOf names, as it stands in the path.
std::size_t RootLength(std::string_view path, Style style) {
    if (style == Style::Posix) return !path.empty() && path.front() == '/' ? 1 : 0;
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':')
        return path.size() >= 3 && IsSlash(path[2], style) ? 3 : 2;
    if (path.size() >= 2 && IsSlash(path[0], style) && IsSlash(path[1], style)) {
        // \\server\share: the root holds the server and the share.
        const std::vector<std::string_view> parts = SplitComponents(path, 2, style);
        if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) return 0;
        // For "\\srv\pub\a" this is 2 + 3 + 1 + 3 = 9. If the path goes on, byte 9 is the
        // separator that ended the share, and the root takes it in, giving 10.
        const std::size_t end = 2 + parts[0].size() + 1 + parts[1].size();
        return end < path.size() ? end + 1 : end;
    }
    return 0;
}

// Whether the path names its root whole: "/...", "C:\...", "C:" alone, "\\server\share...".
bool IsAbsolute(std::string_view path, Style style) {
    const std::size_t length = RootLength(path, style);
    if (style == Style::Posix || length == 0) return length > 0;
    // "C:docs" has a root of length 2 but more text after it, so it still depends on a current
    // folder. A share has a slash at path[1] and is whole as it stands.
    return path[1] != ':' || length == 3 || path.size() == 2;
}

}  // namespace

std::string RootOf(std::string_view path, Style style) {
    const std::size_t length = RootLength(path, style);
    if (length == 0) return {};
    if (style == Style::Posix) return "/";
    if (path[1] == ':') return std::string{UpperAscii(path[0]), ':', '\\'};
    std::string root = "\\\\";
    // RootLength returned a nonzero length for a share only with both names present, so parts[0]
    // and parts[1] exist.
    const std::vector<std::string_view> parts = SplitComponents(path.substr(0, length), 2, style);
    root += parts[0];
    root += '\\';
    root += parts[1];
    root += '\\';
    return root;
}

std::string MakeAbsolute(std::string_view path, std::string_view currentDirectory, Style style) {
    // Returned as written, not normalized: "/a/../b" keeps its "..".
    if (IsAbsolute(path, style)) return std::string(path);
    std::string joined;
    if (style == Style::Windows && path.size() >= 2 && path[1] == ':') {
        // "D:docs": relative to the current folder when that is on D:, else to D:'s root.
        const std::string drive = RootOf(path.substr(0, 2), style);
        // RootOf upper-cases the letter on both sides, so "d:docs" matches a current folder on
        // "D:\".
        joined = RootOf(currentDirectory, style) == drive ? std::string(currentDirectory) : drive;
        path.remove_prefix(2);
    } else if (!path.empty() && IsSlash(path.front(), style)) {
        // Reached only on Windows, as a POSIX path with a leading "/" is already absolute.
        joined = RootOf(currentDirectory, style);
        path.remove_prefix(1);
    } else {
        joined = currentDirectory;
    }
    // After a root this doubles the separator ("D:\\docs"); NormalizePath drops the empty
    // component.
    joined += style == Style::Posix ? '/' : '\\';
    joined += path;
    return NormalizePath(joined, style);
}

std::string NormalizePath(std::string_view absolutePath, Style style) {
    std::vector<std::string_view> components;
    for (const std::string_view component :
         SplitComponents(absolutePath, RootLength(absolutePath, style), style)) {
        if (component == "..") {
            // ".." at the root is dropped: "/a/../../b" becomes "/b". The root is not among the
            // components, so it can't be popped.
            if (!components.empty()) components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
    }
    std::string normal = style == Style::Posix ? "/" : RootOf(absolutePath, style);
    for (const std::string_view component : components) {
        if (!EndsWithSeparator(normal, style)) normal += style == Style::Posix ? '/' : '\\';
        normal += component;
    }
    return normal;
}

std::vector<PathLevel> PathLevels(std::string_view absolutePath, Style style) {
    const std::string root = RootOf(absolutePath, style);
    std::vector<PathLevel> levels{{root, root}};
    for (const std::string_view component :
         SplitComponents(absolutePath, RootLength(absolutePath, style), style)) {
        if (component.empty()) continue;
        // Each level extends the previous one: "/home/ann" gives "/", "/home" and "/home/ann". The
        // new path is built before push_back can move the elements it reads from.
        levels.push_back(
            {JoinFileName(levels.back().path, component, style), std::string(component)});
    }
    return levels;
}

bool SameFolder(std::string_view a, std::string_view b, Style style) {
    if (style == Style::Posix) return a == b;
    // Folding keeps the length, so unequal sizes can't match, and b[i] below stays in range.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        // Only a single-byte letter folds: the second byte of a two-byte character may be one.
        const int length = cp932::CharLength(a, i);
        // The bytes 0x83 0x41 and 0x83 0x61 are two different katakana, though 0x41 and 0x61 are
        // "A" and "a"; pairs must match exactly.
        if (length == 1 ? UpperAscii(a[i]) != UpperAscii(b[i]) : a.substr(i, 2) != b.substr(i, 2))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string DriveOf(std::string_view absolutePath, const std::vector<std::string>& mountPoints,
                    Style style) {
    if (style == Style::Windows) {
        const std::string root = RootOf(absolutePath, style);
        for (const std::string& drive : mountPoints)
            if (SameFolder(drive, root, style)) return drive;
        return root;
    }
    std::string_view best = "/";
    for (const std::string& mountPoint : mountPoints) {
        // Only a longer mount point can replace `best`, so the order of the list doesn't matter:
        // for /media/usb/a, /media/usb wins over /media either way.
        if (mountPoint.size() <= best.size() || !absolutePath.starts_with(mountPoint)) continue;
        // Only whole components count: /media/usb does not hold /media/usb2.
        if (absolutePath.size() == mountPoint.size() || absolutePath[mountPoint.size()] == '/')
            best = mountPoint;
    }
    return std::string(best);
}

}  // namespace velmora::paths
