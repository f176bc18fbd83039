#include "browser/file_list_box.h"

#include <algorithm>
#include <utility>

#include "browser/folder_reading.h"
#include "browser/path_rules.h"
#include "platform/screen.h"

namespace velmora {

void FileListBox::SetDirectory(const std::string& directory) {
    const std::string folder =
        paths::NormalizePath(paths::MakeAbsolute(directory, CurrentDirectory()));
    if (folder == directory_) return;
    std::string previous = std::exchange(directory_, folder);
    try {
        Update();
    } catch (...) {
        // The entries still are those of the previous folder; FileName must not join them
        // with the new one.
        directory_ = std::move(previous);
        throw;
    }
}

void FileListBox::SetMask(const std::string& mask) {
    if (mask == mask_) return;
    mask_ = mask;
    Update();
}

void FileListBox::Update() {
    // Until the list is given a folder there is nothing to read (the window sets the filters
    // before it is shown at its start folder).
    if (directory_.empty()) return;
    std::vector<std::string> entries;
    {
        // A folder of many files takes a while to read.
        const platform::BusyCursor busy(screen_);
        entries = ReadFileList(directory_, mask_);
    }
    entries_ = std::move(entries);
    itemIndex_ = -1;
    narrowed_ = false;
    if (peer_) peer_->EntriesChanged();
    SetNote({});
    if (OnFolderRead) OnFolderRead();
}

void FileListBox::Refresh() {
    if (directory_.empty()) return;
    std::vector<std::string> entries = ReadFileList(directory_, mask_);
    if (narrowed_) {
        // Only what is gone leaves a narrowed list: a new file was never searched.
        std::vector<std::string> sorted = entries;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> kept;
        kept.reserve(entries_.size());
        for (std::string& entry : entries_)
            if (std::binary_search(sorted.begin(), sorted.end(), entry))
                kept.push_back(std::move(entry));
        entries = std::move(kept);
    }
    if (entries == entries_) return;
    int index = -1;
    if (itemIndex_ >= 0) {
        const std::string& selected = entries_[static_cast<std::size_t>(itemIndex_)];
        // A name listed twice (matched by two patterns) keeps the same one of its rows.
        const auto occurrence =
            std::count(entries_.begin(), entries_.begin() + itemIndex_, selected);
        std::ptrdiff_t seen = 0;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == selected && seen++ == occurrence) {
                index = static_cast<int>(i);
                break;
            }
    }
    entries_ = std::move(entries);
    itemIndex_ = index;
    if (peer_) peer_->EntriesUpdated();
}

void FileListBox::SetNote(std::string note) {
    if (note == note_) return;
    note_ = std::move(note);
    if (peer_) peer_->NoteChanged();
}

void FileListBox::Delete(std::size_t index) {
    if (index >= entries_.size()) return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    narrowed_ = true;
    const int removed = static_cast<int>(index);
    if (itemIndex_ == removed)
        itemIndex_ = -1;
    else if (itemIndex_ > removed)
        --itemIndex_;
    if (peer_) peer_->EntriesChanged();
}

void FileListBox::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(entries_.size())) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    if (peer_) peer_->ItemIndexChanged();
}

std::string FileListBox::FileName() const {
    if (itemIndex_ < 0) return {};
    return paths::JoinFileName(directory_, entries_[static_cast<std::size_t>(itemIndex_)]);
}

void FileListBox::UserSelect(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    SetItemIndex(index);
    if (OnClick) OnClick();
}

}  // namespace velmora
