#include "platform/qt/application/qt_file_watcher.h"

#include <QElapsedTimer>
#include <algorithm>

#include "platform/qt/window/file_names.h"
#include "platform/qt/application/qt_application.h"

namespace velmora::qt {
namespace {

// A folder that another program fills or empties file by file changes many times a second.
constexpr int kFolderGatherMs = 100;
// How long a report waits for a running handler to end before it looks again.
constexpr int kBusyRetryMs = 50;

}  // namespace

QtFileWatcher::QtFileWatcher(QtApplication& app) : app_(app) {
    fileTimer_.setSingleShot(true);
    folderTimer_.setSingleShot(true);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        if (path == file_ && !fileTimer_.isActive()) fileTimer_.start(0);
    });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& path) {
        if (path == folder_ && !folderTimer_.isActive())
            folderTimer_.start(std::max(kFolderGatherMs, folderGatherMs_));
    });
    connect(&fileTimer_, &QTimer::timeout, this, [this] { Deliver(fileTimer_, OnFileChanged); });
    connect(&folderTimer_, &QTimer::timeout, this,
            [this] { Deliver(folderTimer_, OnFolderChanged); });
}

bool QtFileWatcher::Deliver(QTimer& timer, const std::function<void()>& report) {
    if (app_.HandlerRunning()) {
        timer.start(kBusyRetryMs);
        return false;
    }
    if (!report) return false;
    if (guard_)
        guard_(report);
    else
        report();
    return true;
}

void QtFileWatcher::Watch(QString& watched, const std::string& path) {
    const QString wanted = path.empty() ? QString() : DecodeFileName(path);
    // A watch of the system follows the file it was set on; a path now naming another file
    // (replaced by a rename, deleted and made again) needs a new one.
    if (!watched.isEmpty() && watched != wanted) watcher_.removePath(watched);
    watched = wanted;
    if (wanted.isEmpty()) return;
    if (!watcher_.files().contains(wanted) && !watcher_.directories().contains(wanted))
        watcher_.addPath(wanted);
}

void QtFileWatcher::WatchFile(const std::string& path) {
    // The same path again: the old watch may still be on the file that the path named before.
    if (!file_.isEmpty() && file_ == DecodeFileName(path)) watcher_.removePath(file_);
    Watch(file_, path);
}

void QtFileWatcher::WatchFolder(const std::string& path) { Watch(folder_, path); }

void QtFileWatcher::ReportAgainLater() {
    if (!file_.isEmpty()) fileTimer_.start(kBusyRetryMs);
    if (!folder_.isEmpty()) folderTimer_.start(kBusyRetryMs);
}

}  // namespace velmora::qt
