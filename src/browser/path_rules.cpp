/*
 * Takes paths apart and puts them together as text, without asking the file system. Where a style
 * is passed, POSIX paths are searched bytewise for "/", while Windows paths are walked from the
 * start by code page 932 characters, because the second byte of a character may equal a backslash.
 * LastComponentStart is the base for finding names, and MakeAbsolute relies on NormalizePath to
 * clean up what it joins. The functions for absolute paths and drives know only "/".
 */
#include "browser/path_rules.h"

#include "viewer/cp932.h"

namespace velmora::paths {
namespace {

// The colon counts too, so the last component of "C:a.txt" is "a.txt".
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
    // A folder ending in the bytes 0x95 0x5C ends in one two-byte character: `last` is then size -
    // 2 and the first test fails, although the final byte looks like a backslash.
    return last + 1 == folder.size() && folder[last] == '\\';
}

}  // namespace

// A path that ends in a separator gives its own size, hence an empty last component: 3 for "/a/".
std::size_t LastComponentStart(std::string_view path, Style style) {
    if (style == Style::Posix) {
        const std::size_t slash = path.rfind('/');
        return slash == std::string_view::npos ? 0 : slash + 1;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size();) {
        const int length = cp932::CharLength(path, i);
        if (length == 1 && IsWindowsSeparator(path[i])) start = i + 1;
        i += static_cast<std::size_t>(length);
    }
    return start;
}

std::string LastComponent(std::string_view path, Style style) {
    return std::string(path.substr(LastComponentStart(path, style)));
}

std::string_view CutName(std::string_view name, std::size_t maxBytes, Style style) {
    // Past this line name[maxBytes] exists, which the backward search below reads first. With "aあ"
    // (4 bytes) and a limit of 3 it steps back from 3 to 1 and keeps "a".
    if (name.size() <= maxBytes) return name;
    std::size_t cut = 0;
    if (style == Style::Posix) {
        // A UTF-8 continuation byte (10xxxxxx) never begins a character.
        cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    } else {
        // `cut` trails at the last character start within the limit: two two-byte characters and a
        // limit of 3 give the starts 0 and 2, so one character stays.
        for (std::size_t next = 0; next <= maxBytes; next += static_cast<std::size_t>(cp932::CharLength(name, next)))
            cut = next;
    }
    return name.substr(0, cut);
}

// Only a dot in the last component counts: "/a.b/c" names no file by this rule.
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
    if (separator == std::string_view::npos) return {};
    // A colon is below the range of second bytes in code page 932, so the plain test of the last
    // byte is enough here.
    const std::string_view before = path.substr(0, separator);
    // A root keeps its separator: "/", "\" and "C:\".
    const bool root = before.empty() || (style == Style::Windows && before.back() == ':');
    return std::string(path.substr(0, root ? separator + 1 : separator));
}

// An empty folder gives the entry alone; adding a separator would turn it into a path from the
// root.
std::string JoinFileName(std::string_view folder, std::string_view entry, Style style) {
    std::string joined(folder);
    if (!folder.empty() && !EndsWithSeparator(folder, style))
        joined += style == Style::Posix ? '/' : '\\';
    joined += entry;
    return joined;
}

std::string MakeAbsolute(std::string_view path, std::string_view currentDirectory) {
    // A path that is already absolute comes back unchanged, with any ".." still in it.
    if (!path.empty() && path.front() == '/') return std::string(path);
    std::string joined(currentDirectory);
    joined += '/';
    joined += path;
    // "../x" in "/home/u" is joined to "/home/u/../x" and becomes "/home/x"; the double slash from
    // a current directory of "/" also goes here.
    return NormalizePath(joined);
}

std::string NormalizePath(std::string_view absolutePath) {
    std::vector<std::string_view> components;
    std::size_t i = 0;
    while (i < absolutePath.size()) {
        std::size_t end = absolutePath.find('/', i);
        if (end == std::string_view::npos) end = absolutePath.size();
        const std::string_view component = absolutePath.substr(i, end - i);
        if (component == "..") {
            // At the root ".." has nothing to remove and is dropped, so "/../a" becomes "/a".
            // Symbolic links are not followed: the component before goes by its text alone.
            if (!components.empty()) components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        i = end + 1;
    }
    if (components.empty()) return "/";
    std::string normal;
    for (const std::string_view component : components) {
        normal += '/';
        normal += component;
    }
    return normal;
}

std::string DriveOf(std::string_view absolutePath, const std::vector<std::string>& mountPoints) {
    std::string_view best = "/";
    for (const std::string& mountPoint : mountPoints) {
        // Only a longer mount point can replace the best one, so the list may come in any order:
        // "/media/usb/a" goes to "/media/usb" even if "/media" follows. The prefix test also keeps
        // the index below within the path.
        if (mountPoint.size() <= best.size() || !absolutePath.starts_with(mountPoint)) continue;
        // Only whole components count: /media/usb does not hold /media/usb2.
        if (absolutePath.size() == mountPoint.size() || absolutePath[mountPoint.size()] == '/')
            best = mountPoint;
    }
    return std::string(best);
}

}  // namespace velmora::paths
