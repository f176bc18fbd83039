#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/browser_peers.h"
#include "platform/control.h"

namespace velmora {

class DriveComboBox;
class FileListBox;

// The folder list, like a classic directory list box: the path from the root down, one
// indented entry per level, then the current folder's sub-folders and archives, sorted. An
// archive and the folders in it are entered as any folder is.
class DirectoryListBox : public platform::Control {
public:
    struct Entry {
        std::string path;   // full path of the folder
        std::string label;  // what the row shows: the folder's own name (the root's path)
        int level = 0;      // indentation
        bool open = false;  // on the path to the current folder (or the current folder itself)
        bool archive = false;  // a sub-folder that is an archive file, entered as a folder
    };

    using Control::Control;

    // The linked file list (FileList); it always lists this list's folder.
    void SetFileList(FileListBox* fileList) { fileList_ = fileList; }
    // The drive list that shows this list's drive; it is told of every folder shown, so that it
    // follows a move onto another mount point silently (its OnChange does not fire) and
    // remembers the folder for its drive. DriveComboBox::SetDirList links it.
    void SetDriveList(DriveComboBox* driveList) { driveList_ = driveList; }

    const std::string& Directory() const { return directory_; }
    // A folder that differs from the one shown becomes the process's current directory and the
    // list's folder, the entries are rebuilt, the file list takes the folder, then OnChange
    // fires. The current folder changes nothing. A folder that cannot be entered fails with
    // the system's reason and leaves everything as it was. A relative path is taken from the
    // current directory; "." and ".." are resolved lexically.
    void SetDirectory(const std::string& directory);

    // Reads the sub-folders again for what other programs changed: the folder shown stays, the
    // selection stays on its folder while that is still listed (else on the folder shown), and
    // no event runs. Fails with the system's reason when the folder cannot be read, leaving the
    // list as it was.
    void Refresh();

    const std::vector<Entry>& Entries() const { return entries_; }
    int ItemIndex() const { return itemIndex_; }

    // The user double-clicks an entry: it is selected, OnDblClick runs, then the entry's folder
    // is opened (SetDirectory). A failure of OnDblClick skips the opening.
    void UserDoubleClick(int index);
    // The user presses Enter on an entry: it is selected and opened without OnDblClick.
    void UserEnter(int index);
    // The user moves the selection without opening. An index outside the entries is ignored
    // by all three.
    void UserSelect(int index);

    void SetPeer(platform::BrowserControlPeer* peer) { peer_ = peer; }

    std::function<void()> OnChange;
    std::function<void()> OnDblClick;

private:
    void Select(int index);

    std::string directory_;
    std::vector<Entry> entries_;
    int itemIndex_ = -1;
    FileListBox* fileList_ = nullptr;
    DriveComboBox* driveList_ = nullptr;
    platform::BrowserControlPeer* peer_ = nullptr;
};

}  // namespace velmora
