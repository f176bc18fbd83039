#include "browser/directory_list_box.h"

#include <algorithm>

#include "browser/drive_combo_box.h"
#include "browser/file_list_box.h"
#include "browser/folder_reading.h"
#include "browser/path_rules.h"

namespace velmora {
namespace {

// The path of `folder` from the root down, one entry per level, then its sub-folders one level
// deeper. `folder` is absolute and normal.
std::vector<DirectoryListBox::Entry> BuildEntries(const std::string& folder,
                                                  const std::vector<SubFolder>& subFolders) {
    std::vector<DirectoryListBox::Entry> entries;
    for (paths::PathLevel& level : paths::PathLevels(folder))
        entries.push_back({std::move(level.path), std::move(level.name),
                           entries.empty() ? 0 : entries.back().level + 1, true, false});
    const int subLevel = entries.back().level + 1;
    for (const SubFolder& sub : subFolders)
        entries.push_back(
            {paths::JoinFileName(folder, sub.name), sub.name, subLevel, false, sub.archive});
    return entries;
}

}  // namespace

void DirectoryListBox::SetDirectory(const std::string& directory) {
    const std::string folder =
        paths::NormalizePath(paths::MakeAbsolute(directory, CurrentDirectory()));
    if (paths::SameFolder(folder, directory_)) return;
    // Both steps that can fail come before any change, so a failure leaves the list, the
    // current directory and the file list as they were.
    const std::vector<SubFolder> subFolders = ReadSubFolders(folder);
    EnterFolder(folder);

    directory_ = folder;
    entries_ = BuildEntries(folder, subFolders);
    // The current folder's own entry is the last of the path.
    itemIndex_ = static_cast<int>(entries_.size() - subFolders.size()) - 1;
    if (peer_) peer_->EntriesChanged();
    if (driveList_) driveList_->FolderShown(directory_);
    if (fileList_) fileList_->SetDirectory(directory_);
    if (OnChange) OnChange();
}

void DirectoryListBox::Refresh() {
    if (directory_.empty()) return;
    const std::vector<SubFolder> subFolders = ReadSubFolders(directory_);
    std::vector<Entry> entries = BuildEntries(directory_, subFolders);
    const auto same = [](const Entry& a, const Entry& b) {
        return a.path == b.path && a.label == b.label && a.archive == b.archive;
    };
    if (std::equal(entries.begin(), entries.end(), entries_.begin(), entries_.end(), same)) return;
    int index = static_cast<int>(entries.size() - subFolders.size()) - 1;
    if (itemIndex_ >= 0) {
        const std::string& selected = entries_[static_cast<std::size_t>(itemIndex_)].path;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].path == selected) index = static_cast<int>(i);
    }
    entries_ = std::move(entries);
    itemIndex_ = index;
    if (peer_) peer_->EntriesUpdated();
}

void DirectoryListBox::Select(int index) {
    if (index == itemIndex_) return;
    itemIndex_ = index;
    if (peer_) peer_->ItemIndexChanged();
}

void DirectoryListBox::UserDoubleClick(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    Select(index);
    // Kept before OnDblClick runs: the handler may change the entries.
    const std::string path = entries_[static_cast<std::size_t>(index)].path;
    if (OnDblClick) OnDblClick();
    SetDirectory(path);
}

void DirectoryListBox::UserEnter(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    Select(index);
    const std::string path = entries_[static_cast<std::size_t>(index)].path;
    SetDirectory(path);
}

void DirectoryListBox::UserSelect(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    Select(index);
}

}  // namespace velmora
