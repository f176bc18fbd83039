#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/browser_peers.h"
#include "platform/control.h"

namespace velmora {

class DirectoryListBox;

// The drive list. On Linux a drive is the mount point of a real file system ("/" always).
class DriveComboBox : public platform::Control {
public:
    struct Drive {
        std::string mountPoint;
        std::string label;  // what the row shows
    };

    DriveComboBox(std::string name, platform::Bounds design);

    // The linked folder list (DirList).
    void SetDirList(DirectoryListBox* dirList) { dirList_ = dirList; }

    const std::vector<Drive>& Drives() const { return drives_; }
    void SetDrives(std::vector<Drive> drives);

    // The mount point of the current drive.
    const std::string& GetDrive() const { return drive_; }
    // A drive that differs from the current one moves the folder list to the folder last shown
    // on it during this run (or its mount point), whose OnChange fires first, then this list's
    // OnChange. The current drive changes nothing.
    void SetDrive(const std::string& mountPoint);
    // Tells the list which folder is shown, so that it is remembered for its drive.
    void FolderShown(const std::string& folder);

    int ItemIndex() const;
    void UserPick(int index);

    void SetPeer(platform::BrowserControlPeer* peer) { peer_ = peer; }

    std::function<void()> OnChange;

private:
    std::vector<Drive> drives_;
    std::string drive_;
    std::map<std::string, std::string> lastFolder_;
    DirectoryListBox* dirList_ = nullptr;
    platform::BrowserControlPeer* peer_ = nullptr;
};

// The mount points of the real file systems of this machine, "/" first.
std::vector<DriveComboBox::Drive> ReadMountedDrives();

}  // namespace velmora
