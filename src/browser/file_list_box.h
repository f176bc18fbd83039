#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/browser_peers.h"
#include "platform/control.h"

namespace velmora::platform {
class Screen;
}  // namespace velmora::platform

namespace velmora {

// The file list: the files of one folder whose names match a mask list, sorted; reading it
// makes its folder the process's current directory and leaves no entry selected.
class FileListBox : public platform::Control {
public:
    using Control::Control;

    const std::string& Directory() const { return directory_; }
    // A new folder re-reads the list; the current one changes nothing. A folder that cannot be
    // read fails and leaves the list and its folder as they were.
    void SetDirectory(const std::string& directory);

    const std::string& Mask() const { return mask_; }
    // A value that differs (letter case counts) is stored and the list re-read.
    void SetMask(const std::string& mask);

    // Re-reads the list; fails with an input/output error when the folder cannot be entered.
    // Before the list has a folder there is nothing to read.
    void Update();
    // Reads the folder again for what other programs changed in it: files that came are listed,
    // files gone are not, the selection stays on its file while that is still listed (else none
    // is selected), and no event runs. A list narrowed by a search only loses the files that
    // are gone. Fails as Update does, leaving the list as it was.
    void Refresh();

    std::size_t Count() const { return entries_.size(); }
    const std::string& Item(std::size_t index) const { return entries_.at(index); }
    void Delete(std::size_t index);

    // A line of grey text below the entries, or at the top of an empty list, that is not an
    // entry (as the navigation list's note); UTF-8 display text. Reading the list removes it.
    const std::string& Note() const { return note_; }
    void SetNote(std::string note);

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    // The folder joined with the selected entry, or empty when none is selected.
    std::string FileName() const;

    // The user selects an entry with the mouse or the keyboard: ItemIndex moves, OnClick runs.
    void UserSelect(int index);

    void SetPeer(platform::BrowserControlPeer* peer) { peer_ = peer; }
    // The screen whose cursor shows the hourglass while the folder is read.
    void SetScreen(platform::Screen* screen) { screen_ = screen; }

    std::function<void()> OnClick;
    // The list was read from its folder anew (Update), perhaps another folder.
    std::function<void()> OnFolderRead;

private:
    std::string directory_;
    std::string mask_ = "*.*";
    std::vector<std::string> entries_;
    std::string note_;
    int itemIndex_ = -1;
    // Entries were deleted since the last reading: the list no longer shows the whole folder.
    bool narrowed_ = false;
    platform::BrowserControlPeer* peer_ = nullptr;
    platform::Screen* screen_ = nullptr;
};

}  // namespace velmora
