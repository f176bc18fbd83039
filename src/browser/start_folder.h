#pragma once

namespace velmora {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;

// Shows the process's current directory in the three browsing controls when the window is
// built: the folder list shows it, the file list lists it, the drive list shows its drive. No
// OnChange fires, whether the events are wired yet or not. A start folder that cannot be read is
// replaced by its root ("/", "C:\"); when even that fails, the lists stay empty. A folder that
// cannot be read is not thrown; anything else (memory running out) is, with the folder list's
// OnChange back.
void ShowStartFolder(DriveComboBox& driveList, DirectoryListBox& folderList, FileListBox& fileList);

}  // namespace velmora
