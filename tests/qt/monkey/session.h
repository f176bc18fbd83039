#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "platform/qt/application/handler_guard.h"
#include "platform/qt/application/qt_application.h"
#include "platform/qt/application/qt_file_watcher.h"
#include "platform/qt/application/qt_services.h"
#include "platform/qt/window/main_window.h"
#include "qt/monkey/navigation_rules.h"
#include "qt/monkey/run_log.h"
#include "qt/monkey/stand_ins.h"
#include "qt/monkey/steps.h"
#include "qt/monkey/test_folder.h"
#include "qt/monkey/write_watch.h"

namespace velmora::monkey {

// One life of the program's window, made and run as the program's entry point makes and runs
// it, with the Qt services, except that the message boxes, the launcher and the calculator are
// stand-ins (stand_ins.h). The drives are the test folder and its sub-folder, and the folder
// list does not open a folder above the test folder, so every file it reaches is the monkey's.
class Session {
  public:
    // `arguments` as the command line gives them; `watch` sees the folder for the whole run.
    Session(const TestFolder& folder, WriteWatch& watch, std::vector<std::string> arguments,
            RunLog& log);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs the message loop. At its top it takes the steps one by one from `next` (nullopt: no
    // step is left, and the window is closed), runs each at once or queues it, and checks the
    // rules after each step that ran at once, once what it set off has settled. Returns when
    // the program ends (its window closed, its exit command) or a rule is broken; then
    // Failure() tells which.
    void Run(const std::function<std::optional<Step>()>& next);
    const std::string& Failure() const { return failure_; }

    TForm1& Form() { return *form_; }
    QMainWindow& Window() const { return *window_; }

  private:
    class KeepInFolder;
    void TakeNext();
    void Check();
    // Whether no handler of the window runs: the driver acts only at the top of the loop.
    bool AtTop() const;
    void CloseModalWindows();
    // The boxes shown since the last look that are none of the program's reports.
    std::string UnknownBoxes();
    // After a step through the navigation list (the Edit menu's next and previous entry), which
    // acts as a click on the entry it selects: the selection that the click made, unless a
    // queued step arrived meanwhile and may have moved it.
    std::string ListStepRule();
    void Perform(const Step& step, bool queued);
    void WriteFile(const Step& step);

    const TestFolder& folder_;
    WriteWatch& watch_;
    RunLog& log_;
    qt::QtApplication app_;
    qt::QtScreen screen_;
    RecordingMessageBox box_;
    qt::QtClipboard clipboard_;
    RecordingShell shell_;
    qt::HandlerGuard guard_{app_, box_};
    qt::QtFileWatcher watcher_{app_};
    std::unique_ptr<TForm1> form_;
    QPointer<QMainWindow> window_;
    std::unique_ptr<QObject> driver_;
    std::function<std::optional<Step>()> next_;
    std::string failure_;
    // Steps being performed: QTest delivers what waits after each event it sends, where the
    // driver must not start the next step.
    int performing_ = 0;
    // Whether the caption may still name the path the program was started with.
    bool startCaptionStands_ = true;
    SearchesSeen searches_;
    NavigationRules navigation_;
    // What was wrong with the selection after a click on a hit, until the next check.
    std::string selectionFaults_;
    std::size_t boxesRead_ = 0;
    // The step performed at the top last; how many queued steps had arrived, and which entry of
    // the navigation list was selected, when it began.
    std::optional<Step> topStep_;
    int queuedArrivals_ = 0;
    int arrivalsAtTopStep_ = 0;
    int entryAtTopStep_ = -1;
};

}  // namespace velmora::monkey
