// The drive list on Windows: the drive letters in use, with their kinds.

#include <windows.h>

#include "browser/drive_combo_box.h"

namespace velmora {

// GetLogicalDrives returns 0 when it fails, which gives an empty list rather than an error.
std::vector<DriveComboBox::Drive> ReadMountedDrives() {
    return DrivesFromLetters(GetLogicalDrives(), [](char letter) {
        // GetDriveTypeW expects a zero-terminated root with its trailing backslash.
        const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
        switch (GetDriveTypeW(root)) {
            case DRIVE_REMOVABLE:
                return DriveKind::Removable;
            case DRIVE_FIXED:
                return DriveKind::Fixed;
            case DRIVE_REMOTE:
                return DriveKind::Network;
            case DRIVE_CDROM:
                return DriveKind::Optical;
            case DRIVE_RAMDISK:
                return DriveKind::RamDisk;
            // Also reached when a drive's root is no longer valid by the time it is asked about;
            // its row stays, with the general label.
            default:
                return DriveKind::Unknown;
        }
    });
}

}  // namespace velmora
