#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/browser_peers.h"
#include "platform/control.h"

namespace velmora {

class DirectoryListBox;

// The drive list. On Linux a drive is the mount point of a real file system ("/" always); the
// drive of a folder is its longest mount-point prefix among the listed drives. On Windows a
// drive is a drive letter's root ("C:\"), and the drive of a folder is its root.
class DriveComboBox : public platform::Control {
  public:
    struct Drive {
        std::string mountPoint;
        std::string label;  // what the row shows
    };

    // Lists the drives of this machine (ReadMountedDrives).
    DriveComboBox(std::string name, platform::Bounds design);

    // The linked folder list (DirList); it tells this list of every folder it shows.
    void SetDirList(DirectoryListBox* dirList);

    const std::vector<Drive>& Drives() const { return drives_; }
    void SetDrives(std::vector<Drive> drives);

    // The mount point of the current drive.
    const std::string& GetDrive() const { return drive_; }
    // The drive that holds an absolute path: its longest mount-point prefix among the drives.
    std::string DriveOf(const std::string& path) const;
    // A drive that differs from the current one moves the folder list to the folder last shown
    // on it during this run (or its mount point), whose OnChange fires first, then this list's
    // OnChange. The current drive changes nothing. When the remembered folder cannot be entered
    // any more, the mount point is shown; when that cannot be entered either, the failure
    // leaves the drive and the folder list as they were.
    void SetDrive(const std::string& mountPoint);
    // Tells the list which folder is shown, so that it is remembered for its drive. The list
    // takes that drive as the current one without OnChange: moving through the folder list onto
    // another mount point is a folder change, not a drive change.
    void FolderShown(const std::string& folder);

    // The index of the current drive in Drives(), or -1.
    int ItemIndex() const;
    // The user picks a drive: SetDrive. An index outside the drives is ignored.
    void UserPick(int index);

    void SetPeer(platform::BrowserControlPeer* peer) { peer_ = peer; }

    std::function<void()> OnChange;

  private:
    std::vector<std::string> MountPoints() const;
    void ShowFolderOn(const std::string& mountPoint);
    void SetCurrent(const std::string& mountPoint);

    std::vector<Drive> drives_;
    std::string drive_;
    std::map<std::string, std::string> lastFolder_;
    DirectoryListBox* dirList_ = nullptr;
    platform::BrowserControlPeer* peer_ = nullptr;
};

// The mount points of the real file systems of this machine, "/" first, from
// /proc/self/mounts; mount points that are not folders (files bound into a container) left out.
std::vector<DriveComboBox::Drive> ReadMountedDrives();

// The drives that a mount table (the text of /proc/self/mounts) names: "/" first whether it is
// listed or not, then the other mount points of real file systems, each once, sorted. Real
// means a file system that holds the user's files: disks, removable media, network shares.
// Kernel interfaces (proc, sysfs, cgroup, devpts...), memory file systems (tmpfs, ramfs: run
// time scratch such as /run and /dev/shm), container layers (overlay) and package images
// (squashfs) are left out. A label is the mount point and the device's name: "/home [sda3]".
std::vector<DriveComboBox::Drive> DrivesFromMountTable(std::string_view table);

// The kinds of drive that Windows tells apart.
enum class DriveKind { Removable, Fixed, Network, Optical, RamDisk, Unknown };

// The drives of a mask of drive letters (bit 0 A:, bit 25 Z:), in letter order, each as its
// root with its kind in the label: "C:\ [ローカル ディスク]".
std::vector<DriveComboBox::Drive> DrivesFromLetters(
    std::uint32_t letters, const std::function<DriveKind(char letter)>& kindOf);

}  // namespace velmora
