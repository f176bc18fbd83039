#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/file_watcher.h"

namespace velmora::qt {

class QtApplication;

// The file watcher over QFileSystemWatcher (inotify on Linux): it waits on the system's
// notifications, so an idle program is not woken. The reports of a burst of changes are
// gathered into one: the file's at the next turn of the loop, the folder's after a tenth of a
// second (or twice as long as its last reading took), so that a folder churned by another
// program is read again once, not per file. A
// report due while a handler runs waits until none does, so that it never lands inside a load,
// a search or a repair.
class QtFileWatcher final : public QObject, public platform::FileWatcher {
  public:
    using Guard = std::function<void(const std::function<void()>&)>;

    explicit QtFileWatcher(QtApplication& app);
    // How the reports reach the logic (the handler guard).
    void SetGuard(Guard guard) { guard_ = std::move(guard); }

    void WatchFile(const std::string& path) override;
    void WatchFolder(const std::string& path) override;
    void ReportAgainLater() override;

  private:
    void Watch(QString& watched, const std::string& path);
    // Whether the report was delivered (not put off while a handler runs).
    bool Deliver(QTimer& timer, const std::function<void()>& report);

    QtApplication& app_;
    Guard guard_;
    QFileSystemWatcher watcher_;
    QString file_;
    QString folder_;
    QTimer fileTimer_;
    QTimer folderTimer_;
    // Twice the time the last reading of the folder took.
    int folderGatherMs_ = 0;
};

}  // namespace velmora::qt
