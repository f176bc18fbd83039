#include <windows.h>

#include <vector>

#include "platform/wide_names.h"

namespace velmora::wide {
namespace {

constexpr UINT kCp932 = 932;
constexpr wchar_t kGeta = L'\u3013';  // 〓
constexpr char kGetaBytes[] = "\x81\xAC";

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The entry of `folder` (a UTF-16 path, empty for the current one) whose name reads in code page
// 932 as `cp932Name`; the first such, as the system lists them.
std::wstring FindEntryReadAs(const std::wstring& folder, const std::string& cp932Name) {
    std::wstring pattern = folder;
    if (!pattern.empty() && !IsSeparator(pattern.back()) && pattern.back() != L':')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return {};
    std::wstring match;
    do {
        if (ToCp932(found.cFileName) == cp932Name) {
            match = found.cFileName;
            break;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return match;
}

}  // namespace

std::wstring FromCp932(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(kCp932, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kCp932, 0, bytes.data(), size, text.data(), length);
    return text;
}

std::string ToCp932(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    // Character by character, so that what the code page lacks becomes 〓 (the system's own
    // default character would be "?", which is a wildcard in a name) and nothing is replaced
    // by a look-alike (best fit would turn "é" into "e", the name of another file).
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t units =
            IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1]) ? 2
                                                                                               : 1;
        char converted[8];
        BOOL usedDefault = FALSE;
        const int length = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, text.data() + i,
                                               static_cast<int>(units), converted, sizeof converted,
                                               nullptr, &usedDefault);
        if (length <= 0 || usedDefault)
            bytes += kGetaBytes;
        else
            bytes.append(converted, static_cast<std::size_t>(length));
        i += units;
    }
    return bytes;
}

std::wstring PathOf(std::string_view cp932Path) {
    std::wstring path = FromCp932(cp932Path);
    if (path.find(kGeta) == std::wstring::npos || Exists(path)) return path;
    // Rebuild the path a component at a time, looking up each that holds 〓 in its folder.
    std::wstring resolved;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::wstring component = path.substr(start, end - start);
        if (component.find(kGeta) != std::wstring::npos && !Exists(resolved + component)) {
            const std::wstring found = FindEntryReadAs(resolved, ToCp932(component));
            resolved += found.empty() ? component : found;
        } else {
            resolved += component;
        }
        if (end < path.size()) resolved += path[end];
        start = end + 1;
    }
    return resolved;
}

}  // namespace velmora::wide
