#include <filesystem>

#include "app/form1.h"
#include "browser/folder_reading.h"
#include "browser/path_rules.h"

namespace velmora {
namespace {

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The index of the file list's entry of that name, or -1 when the list does not show it.
int EntryIndex(const FileListBox& list, const std::string& name) {
    for (std::size_t i = 0; i < list.Count(); ++i)
        if (list.Item(i) == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

void TForm1::FormDropFiles(const std::vector<platform::DroppedItem>& items) {
    // Only one item on this machine says what to show; several at once, or a web address, are
    // left alone.
    if (items.size() != 1 || !items.front().localPath) return;
    const std::string path = paths::MakeAbsolute(*items.front().localPath, CurrentDirectory());
    AbortRepairs();
    if (IsFolder(path)) {
        BrowseTo(path);
        NoSelectedFile();
        return;
    }
    // As a click on the file in its folder's list; a file that the list's type filter hides
    // is shown all the same, with nothing selected.
    BrowseTo(paths::FolderPart(path));
    FileListBox1.SetItemIndex(EntryIndex(FileListBox1, paths::LastComponent(path)));
    ShowFile(path);
}

}  // namespace velmora
