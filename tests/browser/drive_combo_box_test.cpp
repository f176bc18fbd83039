/*
 * Checks how the list of drives is made and how the drive box works together with the folder list.
 * The first tests feed a mount table or a mask of drive letters to the functions that turn them
 * into mount points and labels. The fixture then links drive box, folder list and file list, so
 * that a picked drive moves the folders and a folder on another drive moves the drive box. Events
 * are recorded in order, as the folder list's callback must come before the drive box's.
 */
#include "browser/drive_combo_box.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "browser/directory_list_box.h"
#include "browser/file_list_box.h"
#include "browser/folder_reading.h"
#include "browser/path_rules.h"
#include "browser_test_support.h"
#include "platform/failure.h"

namespace velmora {
namespace {

TEST(MountTable, ListsRealFileSystemsOnceWithRootFirst) {
    const char* table =
        "proc /proc proc rw,relatime 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "devpts /dev/pts devpts rw 0 0\n"
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
        "/dev/sdb1 /media/me/USB\\040STICK vfat rw 0 0\n"
        "/dev/sda3 /home ext4 rw 0 0\n"
        "//nas/share /mnt/nas cifs rw 0 0\n"
        "/dev/loop0 /snap/core/1 squashfs ro 0 0\n"
        "overlay /var/lib/docker/overlay2/x/merged overlay rw 0 0\n"
        "/dev/sda4 /home ext4 rw 0 0\n"
        "broken-line\n";
    // Kernel and memory file systems, the squashfs and overlay mounts and the broken line drop
    // out, and the rest is sorted by mount point. The escape \040 is octal for 32, a space. /home
    // is mounted twice and the later line wins, so its label names sda4. A label takes the last
    // part of the device, as in "share" for //nas/share.
    const std::vector<DriveComboBox::Drive> drives = DrivesFromMountTable(table);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& d : drives) got.emplace_back(d.mountPoint, d.label);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"/", "/ [sda1]"},
                       {"/home", "/home [sda4]"},
                       {"/media/me/USB STICK", "/media/me/USB STICK [sdb1]"},
                       {"/mnt/nas", "/mnt/nas [share]"},
                   }));
}

TEST(DriveLetters, ListEachLetterInUseWithItsKind) {
    // A:, C:, D:, Z: in use.
    const std::uint32_t letters = 1u | 1u << 2 | 1u << 3 | 1u << 25;
    const auto kindOf = [](char letter) {
        switch (letter) {
            case 'A':
                return DriveKind::Removable;
            case 'C':
                return DriveKind::Fixed;
            case 'D':
                return DriveKind::Optical;
            default:
                return DriveKind::Network;
        }
    };
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& d : DrivesFromLetters(letters, kindOf))
        got.emplace_back(d.mountPoint, d.label);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"A:\\", "A:\\ [リムーバブル ディスク]"},
                       {"C:\\", "C:\\ [ローカル ディスク]"},
                       {"D:\\", "D:\\ [CD ドライブ]"},
                       {"Z:\\", "Z:\\ [ネットワーク ドライブ]"},
                   }));
}

TEST(MountTable, RootIsListedEvenWhenTheTableLacksIt) {
    // The one line is of a kind that is skipped, so the root listed here does not come from the
    // table.
    const auto drives = DrivesFromMountTable("proc /proc proc rw 0 0\n");
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].mountPoint, "/");
#if !defined(_WIN32)
    EXPECT_EQ(ReadMountedDrives().at(0).mountPoint, "/");
#endif
}

#if defined(_WIN32)
// The system's list of drive letters holds the drive of the temporary folder (C:\) and that of
// the current folder, the build's (wine's Z:\ is the root of the POSIX file system).
TEST(DriveLetters, TheSystemsListHoldsTheDrivesInUse) {
    std::vector<std::string> listed;
    for (const auto& drive : ReadMountedDrives()) listed.push_back(drive.mountPoint);
    const testing::TempFolder temp;
    for (const std::string& path : {temp.path, CurrentDirectory()}) {
        SCOPED_TRACE(path);
        // The drive found for the path must be one from the list; the next check shows that it is
        // also the path's own root.
        EXPECT_NE(std::find(listed.begin(), listed.end(), paths::DriveOf(path, listed)),
                  listed.end());
        EXPECT_EQ(paths::DriveOf(path, listed), paths::RootOf(path));
    }
}
#endif

// Two temporary folders stand in for two mounted drives besides "/".
class DriveComboBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test's body from running, so the members below are not
        // used unset.
        if (const auto reason = testing::WhyFoldersCannotBeDrives()) GTEST_SKIP() << *reason;
        usb = folder.MakeFolder("usb");
        nas = folder.MakeFolder("nas");
        folder.MakeFolder("usb/photos");
        folder.MakeFolder("nas/backup");
        start = folder.MakeFolder("home");
        drives.SetDrives({{"/", "/"}, {usb, "usb"}, {nas, "nas"}});
        // The controls are linked before the first folder is set, so the drive box learns its
        // drive from it. The peer and the callbacks come after, so counts and events start empty.
        drives.SetDirList(&dirs);
        dirs.SetFileList(&files);
        dirs.SetDirectory(start);
        drives.SetPeer(&peer);
        dirs.OnChange = [&] { events.push_back("folder " + dirs.Directory()); };
        drives.OnChange = [&] { events.push_back("drive " + drives.GetDrive()); };
    }

    testing::BrowserFolder folder;
    std::string usb, nas, start;
    testing::CountingPeer peer;
    // files, dirs and drives stand in the order in which each is used by the next, so a control is
    // destroyed before the one it points to.
    FileListBox files{"FileListBox1", {}};
    DirectoryListBox dirs{"DirectoryListBox1", {}};
    DriveComboBox drives{"DriveComboBox1", {}};
    std::vector<std::string> events;
};

TEST_F(DriveComboBoxTest, TheFolderShownDecidesTheDrive) {
    // The start folder lies in neither usb nor nas, so "/" is the drive that holds it.
    EXPECT_EQ(drives.GetDrive(), "/");
    EXPECT_EQ(drives.ItemIndex(), 0);
}

TEST_F(DriveComboBoxTest, AnotherDriveMovesTheFolderListAndFiresItsOnChangeFirst) {
    drives.UserPick(1);
    // usb has not been shown before, so its mount point itself is opened.
    EXPECT_EQ(events, (std::vector<std::string>{"folder " + usb, "drive " + usb}));
    EXPECT_EQ(dirs.Directory(), usb);
    EXPECT_EQ(files.Directory(), usb);
    EXPECT_EQ(drives.ItemIndex(), 1);
    EXPECT_EQ(peer.itemIndexChanged, 1);
}

TEST_F(DriveComboBoxTest, TheSameDriveChangesNothing) {
    // Neither call goes to "/" itself: the drive is already current, so the folder below it stays.
    drives.UserPick(0);
    drives.SetDrive("/");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(dirs.Directory(), start);
}

TEST_F(DriveComboBoxTest, ADriveReturnsToTheFolderLastShownOnIt) {
    // Each drive keeps its own last folder. usb is left at photos, nas comes in between, and going
    // back opens photos again; "/" likewise returns to the start folder.
    drives.SetDrive(usb);
    dirs.SetDirectory(usb + "/photos");
    drives.SetDrive(nas);
    drives.SetDrive(usb);
    EXPECT_EQ(dirs.Directory(), usb + "/photos");
    drives.SetDrive("/");
    EXPECT_EQ(dirs.Directory(), start);
}

TEST_F(DriveComboBoxTest, MovingOntoAnotherDriveThroughTheFolderListFollowsSilently) {
    dirs.SetDirectory(nas + "/backup");
    // "/" also contains this folder, so the longer mount point has to win. The widget is told of
    // the new index, but the drive box's OnChange does not fire.
    EXPECT_EQ(drives.GetDrive(), nas);
    EXPECT_EQ(peer.itemIndexChanged, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"folder " + nas + "/backup"}));
}

TEST_F(DriveComboBoxTest, ARememberedFolderThatIsGoneFallsBackToTheMountPoint) {
    drives.SetDrive(usb);
    dirs.SetDirectory(usb + "/photos");
    drives.SetDrive("/");
    // photos is still remembered for usb when it is removed, so the next switch to usb has to cope
    // with a path that no longer exists.
    std::filesystem::remove(usb + "/photos");
    drives.SetDrive(usb);
    EXPECT_EQ(dirs.Directory(), usb);
}

TEST_F(DriveComboBoxTest, ADriveThatCannotBeEnteredFailsAndLeavesAllAsItWas) {
    // std::filesystem::remove deletes a folder only when it is empty, so backup goes first.
    std::filesystem::remove(nas + "/backup");
    std::filesystem::remove(nas);
    // Index 2 is nas. The remembered drive must not change before its folder has been entered, or
    // the box would name a drive that the folder list does not show.
    EXPECT_THROW(drives.UserPick(2), Failure);
    EXPECT_EQ(drives.GetDrive(), "/");
    EXPECT_EQ(dirs.Directory(), start);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(peer.itemIndexChanged, 1);  // the widget goes back to the current drive
}

}  // namespace
}  // namespace velmora
