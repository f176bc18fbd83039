/*
 * Builds the rows of the drive list from a mask of letters; the kind of each drive comes from the
 * caller's kindOf, so no system call is made here.
 */
#include "browser/drive_combo_box.h"

namespace velmora {
namespace {

// As Explorer names the kinds of drive.
std::string KindLabel(DriveKind kind) {
    switch (kind) {
        case DriveKind::Removable:
            return "リムーバブル ディスク";
        case DriveKind::Fixed:
            return "ローカル ディスク";
        case DriveKind::Network:
            return "ネットワーク ドライブ";
        case DriveKind::Optical:
            return "CD ドライブ";
        case DriveKind::RamDisk:
            return "RAM ディスク";
        case DriveKind::Unknown:
            break;
    }
    return "ドライブ";
}

}  // namespace

std::vector<DriveComboBox::Drive> DrivesFromLetters(
    std::uint32_t letters, const std::function<DriveKind(char letter)>& kindOf) {
    std::vector<DriveComboBox::Drive> drives;
    for (int i = 0; i < 26; ++i) {
        if ((letters & (std::uint32_t{1} << i)) == 0) continue;
        const char letter = static_cast<char>('A' + i);
        const std::string root{letter, ':', '\\'};
        drives.push_back({root, root + " [" + KindLabel(kindOf(letter)) + "]"});
    }
    return drives;
}

}  // namespace velmora
