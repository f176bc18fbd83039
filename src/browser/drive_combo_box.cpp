/*
 * Keeps the current drive and the folder last shown on each drive, in step with the linked folder
 * list. A pick goes through SetDrive to the folder list, which reports back through FolderShown
 * before SetDrive fires OnChange. A move made in the folder list itself enters at FolderShown and
 * fires no OnChange here.
 */
#include "browser/drive_combo_box.h"

#include "browser/directory_list_box.h"
#include "browser/path_rules.h"
#include "platform/failure.h"

namespace velmora {

DriveComboBox::DriveComboBox(std::string name, platform::Bounds design)
    : Control(std::move(name), design), drives_(ReadMountedDrives()) {}

void DriveComboBox::SetDirList(DirectoryListBox* dirList) {
    // The old folder list is unlinked first, or it would go on reporting its folders to this box.
    if (dirList_) dirList_->SetDriveList(nullptr);
    dirList_ = dirList;
    if (dirList_) dirList_->SetDriveList(this);
}

void DriveComboBox::SetDrives(std::vector<Drive> drives) {
    drives_ = std::move(drives);
    if (peer_) peer_->EntriesChanged();
}

void DriveComboBox::SetDrive(const std::string& mountPoint) {
    if (mountPoint == drive_) return;
    if (dirList_) ShowFolderOn(mountPoint);
    // FolderShown has usually set the drive by now. This call matters when no folder list is
    // linked, or when the folder was already shown and SetDirectory returned early.
    SetCurrent(mountPoint);
    if (OnChange) OnChange();
}

void DriveComboBox::ShowFolderOn(const std::string& mountPoint) {
    const auto remembered = lastFolder_.find(mountPoint);
    // A remembered folder equal to the mount point skips the attempt, since the last line opens
    // that same folder.
    if (remembered != lastFolder_.end() && remembered->second != mountPoint) {
        // Copies: showing the folder updates lastFolder_.
        const std::string folder = remembered->second;
        // The folder list takes its new folder before it calls the file list and OnChange, so a
        // failure from those finds Directory() changed and is passed on instead of hidden by the
        // fallback.
        const std::string shownBefore = dirList_->Directory();
        try {
            dirList_->SetDirectory(folder);
            return;
        } catch (const Failure&) {
            // The folder was removed or closed since it was shown. Unless the folder list moved
            // before the failure, the drive is still reachable at its mount point.
            if (dirList_->Directory() != shownBefore) throw;
        }
    }
    dirList_->SetDirectory(mountPoint);
}

void DriveComboBox::FolderShown(const std::string& folder) {
    const std::string drive = DriveOf(folder);
    lastFolder_[drive] = folder;
    SetCurrent(drive);
}

void DriveComboBox::SetCurrent(const std::string& mountPoint) {
    if (mountPoint == drive_) return;
    drive_ = mountPoint;
    if (peer_) peer_->ItemIndexChanged();
}

std::string DriveComboBox::DriveOf(const std::string& path) const { return paths::DriveOf(path, MountPoints()); }

std::vector<std::string> DriveComboBox::MountPoints() const {
    std::vector<std::string> mountPoints;
    mountPoints.reserve(drives_.size());
    for (const Drive& drive : drives_) mountPoints.push_back(drive.mountPoint);
    return mountPoints;
}

// Searched on each call, so no stored index can go stale when SetDrives replaces the rows. A
// current drive missing from the new rows gives -1.
int DriveComboBox::ItemIndex() const {
    for (std::size_t i = 0; i < drives_.size(); ++i)
        if (drives_[i].mountPoint == drive_) return static_cast<int>(i);
    return -1;
}

void DriveComboBox::UserPick(int index) {
    if (index < 0 || index >= static_cast<int>(drives_.size())) return;
    try {
        SetDrive(drives_[static_cast<std::size_t>(index)].mountPoint);
    } catch (...) {
        // The widget already shows the picked drive; it goes back to the current one.
        if (peer_) peer_->ItemIndexChanged();
        throw;
    }
}

}  // namespace velmora
