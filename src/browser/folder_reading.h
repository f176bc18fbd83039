#pragma once

#include <string>
#include <string_view>
#include <vector>

// How the browser reads the file system. Paths are bytes in the file system's encoding.
namespace velmora {

// The process's current directory, or "/" when it has none (it was removed).
std::string CurrentDirectory();

// The input/output error for a folder that cannot be entered or read: names the folder and
// the system's reason for `error` (an errno value; on Windows a GetLastError value).
std::string FolderErrorMessage(const std::string& folder, int error);

// Makes `folder` the process's current directory; fails with FolderErrorMessage.
void EnterFolder(const std::string& folder);

// Reads the file list of `folder`: the folder becomes the process's current directory, then
// its entries are read once and every part of the mask list is matched against that one
// listing. Every file counts, dot-files, files the user may not read and symbolic links to
// files included; folders, symbolic links to folders, broken links and special files (pipes,
// sockets, devices: nothing the viewer could read as a file) never count. A name that matches
// two parts is listed twice. The result is sorted (SortNames). Fails with FolderErrorMessage
// when the folder cannot be entered or read.
std::vector<std::string> ReadFileList(const std::string& folder, std::string_view maskList);

// The names of the sub-folders of `folder` (symbolic links to folders included, dot-folders
// too), sorted (SortNames). Fails with FolderErrorMessage when the folder cannot be read.
std::vector<std::string> ReadSubFolders(const std::string& folder);

// What a path names, following symbolic links: Missing also when the system cannot say (a
// folder on the way that may not be searched).
enum class PathKind { Missing, Folder, Other };
PathKind KindOfPath(const std::string& path);

}  // namespace velmora
