#include "browser/start_folder.h"

#include <functional>
#include <string>
#include <utility>

#include "browser/directory_list_box.h"
#include "browser/drive_combo_box.h"
#include "browser/file_list_box.h"
#include "browser/folder_reading.h"
#include "browser/path_rules.h"
#include "platform/failure.h"

namespace velmora {

void ShowStartFolder(DriveComboBox& driveList, DirectoryListBox& folderList,
                     FileListBox& fileList) {
    // The window's handlers must not run before the window is complete.
    struct Silenced {
        DirectoryListBox& list;
        std::function<void()> onChange = std::exchange(list.OnChange, nullptr);
        ~Silenced() { list.OnChange = std::move(onChange); }
    } silenced{folderList};
    const std::string current = CurrentDirectory();
    for (const std::string& folder : {current, paths::RootOf(current)}) {
        try {
            folderList.SetDirectory(folder);
            fileList.SetDirectory(folderList.Directory());
            driveList.FolderShown(folderList.Directory());
            break;
        } catch (const Failure&) {
            // A start folder that cannot be read: the next candidate.
        }
    }
}

}  // namespace velmora
