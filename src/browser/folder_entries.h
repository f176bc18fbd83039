#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "browser/folder_reading.h"

// The system's side of reading a folder: one file per system (folder_entries_posix.cpp,
// folder_entries_win32.cpp), picked by the build.
namespace velmora {

enum class EntryKind { File, Folder, Other };

// One reading of a folder's entries, in the order the system gives them, "." and ".." left out.
// Names are bytes in the logic's encoding: the file system's on POSIX, code page 932 on
// Windows (a character outside it as "〓").
class FolderEntries {
  public:
    // Fails with FolderErrorMessage(folderForMessage, ...).
    FolderEntries(const std::string& path, const std::string& folderForMessage);
    ~FolderEntries();
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;

    // The next entry's name, valid until the next call; nullopt at the end. A read error fails
    // with FolderErrorMessage.
    std::optional<std::string_view> Next();
    // What the entry that Next gave last is, following symbolic links. Asked only when needed:
    // on some file systems it costs a call per entry.
    EntryKind Kind();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Makes a folder on disk the process's current directory; fails with FolderErrorMessage.
void EnterDiskFolder(const std::string& folder);

// The system's text for an error number of the folder functions (errno, or GetLastError).
std::string FolderErrorText(int error);

}  // namespace velmora
