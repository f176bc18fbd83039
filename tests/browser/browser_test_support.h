#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/browser_peers.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"

namespace velmora::testing {

// A temporary folder to build a small tree in; the process's current directory is put back at
// the end, since reading a list moves it.
class BrowserFolder {
  public:
    const std::string& Path() const { return folder_.path; }
    std::string PathOf(const std::string& relative) const {
        return testing::Join(folder_.path, relative);
    }

    std::string MakeFile(const std::string& relative) {
        const std::string path = PathOf(relative);
        std::ofstream(FileSystemPath(path), std::ios::binary);
        return path;
    }
    std::string MakeFolder(const std::string& relative) {
        const std::string path = PathOf(relative);
        std::filesystem::create_directories(FileSystemPath(path));
        return path;
    }
    // A symbolic link where the system lets a user make one (WhySymlinksUnavailable).
    void MakeLink(const std::string& target, const std::string& relative) {
        if (!WhySymlinksUnavailable()) std::filesystem::create_symlink(target, PathOf(relative));
    }
    // The names of `names` that exist here: a table's link is left out where none was made.
    std::vector<std::string> Made(std::vector<std::string> names) const {
        std::erase_if(names, [this](const std::string& name) {
            std::error_code missing;
            return !std::filesystem::exists(std::filesystem::symlink_status(PathOf(name), missing));
        });
        return names;
    }

  private:
    TempFolder folder_;
};

// Counts what a control tells its widget.
struct CountingPeer : platform::BrowserControlPeer {
    void EntriesChanged() override { ++entriesChanged; }
    void ItemIndexChanged() override { ++itemIndexChanged; }
    int entriesChanged = 0;
    int itemIndexChanged = 0;
};

}  // namespace velmora::testing
