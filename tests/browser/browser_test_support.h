#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/browser_peers.h"
#include "support/temp_folder.h"

namespace velmora::testing {

// A temporary folder to build a small tree in; the process's current directory is put back at
// the end, since reading a list moves it.
class BrowserFolder {
public:
    const std::string& Path() const { return folder_.path; }
    std::string PathOf(const std::string& relative) const { return folder_.path + "/" + relative; }

    std::string MakeFile(const std::string& relative) {
        const std::string path = PathOf(relative);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) ::close(fd);
        return path;
    }
    std::string MakeFolder(const std::string& relative) {
        const std::string path = PathOf(relative);
        std::filesystem::create_directories(path);
        return path;
    }
    void MakeLink(const std::string& target, const std::string& relative) {
        std::filesystem::create_symlink(target, PathOf(relative));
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
