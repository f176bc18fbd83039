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

// POSIX: a relative path resolved against `currentDirectory`, lexically (NormalizePath); an
// absolute one unchanged.
std::string MakeAbsolute(std::string_view path, std::string_view currentDirectory);

// POSIX: an absolute path with "." and ".." resolved lexically, repeated and trailing "/"
// dropped; "/" stays "/". Symbolic links are not followed: ".." goes back up the path as
// written, as the folder list does.
std::string NormalizePath(std::string_view absolutePath);

// POSIX: the mount point that holds an absolute path: its longest mount-point prefix ("/"
// when no other matches).
std::string DriveOf(std::string_view absolutePath, const std::vector<std::string>& mountPoints);

}  // namespace velmora::paths
