#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules by which the window reads paths: which part of a path names the file, where its
// folder ends, how a folder and an entry join. Windows paths are code page 932 bytes with "\"
// and ":" as separators; a separator byte that is the second byte of a two-byte character does
// not count. POSIX paths are bytes in the file system's encoding with "/".
namespace velmora::paths {

enum class Style { Windows, Posix };

#if defined(_WIN32)
constexpr Style kNative = Style::Windows;
#else
constexpr Style kNative = Style::Posix;
#endif

// The byte offset just after the last separator ("\" or ":" on Windows, "/" on POSIX), or 0.
std::size_t LastComponentStart(std::string_view path, Style style = kNative);

// The part after the last separator.
std::string LastComponent(std::string_view path, Style style = kNative);

// At most the first `maxBytes` bytes of a name, cut before a character that does not fit whole:
// characters are UTF-8 on POSIX, code page 932 on Windows.
std::string_view CutName(std::string_view name, std::size_t maxBytes, Style style = kNative);

// Whether the path names a file: its last component contains a ".".
bool NamesFile(std::string_view path, Style style = kNative);

// Everything before the last "\" (or "/"); a root keeps its separator: C:\a.txt gives C:\,
// /a.txt gives /.
std::string FolderPart(std::string_view path, Style style = kNative);

// The folder joined with an entry by one separator, none added when the folder already ends
// with one (as a root does).
std::string JoinFileName(std::string_view folder, std::string_view entry, Style style = kNative);

// The root of an absolute path: "/" on POSIX; on Windows its drive ("C:\", the letter made
// upper case, also from "c:" or "c:/") or its share ("\\server\share\"). Empty when the
// path has none ("docs", and on Windows "\docs", which is rooted on the current drive).
std::string RootOf(std::string_view path, Style style = kNative);

// A relative path resolved against `currentDirectory`, lexically (NormalizePath); an absolute
// one unchanged. On Windows a path that begins with "\" is rooted on the drive of
// `currentDirectory`, and "D:docs" is taken as "D:\docs" unless D: is that drive.
std::string MakeAbsolute(std::string_view path, std::string_view currentDirectory,
                         Style style = kNative);

// An absolute path with "." and ".." resolved lexically, repeated and trailing separators
// dropped; a root stays itself ("/", "C:\"). On Windows "/" separates as "\" does, and the
// path is written with "\". Symbolic links are not followed: ".." goes back up the path as
// written, as the folder list does.
std::string NormalizePath(std::string_view absolutePath, Style style = kNative);

// The folders from the root down to an absolute, normal path, the root first: each as its path
// and its name (the root's name is the root).
struct PathLevel {
    std::string path;
    std::string name;
};
std::vector<PathLevel> PathLevels(std::string_view absolutePath, Style style = kNative);

// The drive that holds an absolute path. POSIX: its longest mount-point prefix ("/" when no
// other matches). Windows: its root, spelt as the listed drive that matches it regardless of
// case, or as RootOf gives it when none is listed.
std::string DriveOf(std::string_view absolutePath, const std::vector<std::string>& mountPoints,
                    Style style = kNative);

// Whether two absolute, normal paths name the same folder: on Windows the letters A to Z
// match regardless of case.
bool SameFolder(std::string_view a, std::string_view b, Style style = kNative);

}  // namespace velmora::paths
