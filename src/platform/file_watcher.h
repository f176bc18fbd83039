#pragma once

#include <functional>
#include <string>

namespace velmora::platform {

// Tells the window's logic that a file or a folder may have changed on disk: written, grown,
// cut, replaced by a rename, deleted, or (for a folder) that entries came, went or were renamed.
// A report says only that something may have changed, and several changes may come as one: the
// logic looks at the file itself to learn what. The toolkit's watcher waits on the system's
// notifications, so nothing wakes the program while nothing changes. Reports arrive from the
// message loop like any event, also inside a long operation's pump.
class FileWatcher {
  public:
    virtual ~FileWatcher() = default;

    // Watches this file instead of the one before; an empty path watches none. Watching the file
    // already watched again takes it up anew: a file replaced by a rename is another file to the
    // system, and its old watch is gone.
    virtual void WatchFile(const std::string& path) = 0;
    // The same for the folder whose entries the lists show.
    virtual void WatchFolder(const std::string& path) = 0;
    // The logic could not take a report now (a long operation is pumping): reports the watched
    // file and folder once more a little later, changed or not.
    virtual void ReportAgainLater() = 0;

    std::function<void()> OnFileChanged;
    std::function<void()> OnFolderChanged;
};

}  // namespace velmora::platform
