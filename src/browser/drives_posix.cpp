// The drive list on POSIX: the mount points of /proc/self/mounts.

#include <algorithm>
#include <fstream>
#include <iterator>

#include "browser/drive_combo_box.h"
#include "browser/folder_reading.h"

namespace velmora {

std::vector<DriveComboBox::Drive> ReadMountedDrives() {
    std::ifstream file("/proc/self/mounts");
    const std::string table((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::vector<DriveComboBox::Drive> drives = DrivesFromMountTable(table);
    // Containers bind single files (/etc/hosts) as mount points.
    drives.erase(std::remove_if(drives.begin() + 1, drives.end(),
                                [](const DriveComboBox::Drive& drive) {
                                    return KindOfPath(drive.mountPoint) != PathKind::Folder;
                                }),
                 drives.end());
    return drives;
}

}  // namespace velmora
