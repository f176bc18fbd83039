#pragma once

#include <string>
#include <string_view>
#include <vector>

// How the browser reads the file system. Paths are bytes in the file system's encoding. A folder
// is one of two kinds: a folder on disk, or a folder in an archive (the archive file itself is
// the top folder of its entries); every function here takes both.
namespace velmora {

// The process's current directory, or "/" when it has none (it was removed).
std::string CurrentDirectory();

// The input/output error for a folder that cannot be entered or read: names the folder and
// the system's reason for `error` (an errno value; on Windows a GetLastError value).
std::string FolderErrorMessage(const std::string& folder, int error);
// The same with the cause in words.
std::string FolderErrorMessage(const std::string& folder, const std::string& cause);

// Makes `folder` the process's current directory (for a folder in an archive, the folder on disk
// that holds the archive); fails with FolderErrorMessage.
void EnterFolder(const std::string& folder);

// Reads the file list of `folder`: the folder becomes the process's current directory, then
// its entries are read once and every part of the mask list is matched against that one
// listing. Every file counts, dot-files, files the user may not read and symbolic links to
// files included; folders, symbolic links to folders, broken links and special files (pipes,
// sockets, devices: nothing the viewer could read as a file) never count. A name that matches
// two parts is listed twice. The result is sorted (SortNames). Fails with FolderErrorMessage
// when the folder cannot be entered or read. In an archive, the files directly in the folder
// count (an archive inside it among them), and an archive that cannot be listed fails with a
// FileOpenFailure that says why.
std::vector<std::string> ReadFileList(const std::string& folder, std::string_view maskList);

// A folder of a folder list: a folder, or an archive that is shown as one.
struct SubFolder {
    std::string name;
    bool archive = false;
};

// The sub-folders of `folder` (symbolic links to folders included, dot-folders too) and, on
// disk, its archives, sorted by name (SortNames). In an archive, the folders that its entries'
// paths make. Fails with FolderErrorMessage when the folder cannot be read, and as
// ReadFileList does for an archive.
std::vector<SubFolder> ReadSubFolders(const std::string& folder);

// What a path names, following symbolic links: Missing also when the system cannot say (a
// folder on the way that may not be searched). An archive and a folder in one are folders, a
// file in one is Other.
enum class PathKind { Missing, Folder, Other };
PathKind KindOfPath(const std::string& path);

// The same on disk alone: an archive is a file there.
PathKind KindOnDisk(const std::string& path);

}  // namespace velmora
