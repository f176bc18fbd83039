#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

#include "app/form1.h"
#include "platform/qt/window/main_window.h"

namespace velmora::qt {

// A switch for the benchmark driver that times the real program from outside, off unless the
// environment variable VELMORA_PROBE is set. It prints "probe open" to standard output once the
// first screen after start-up is painted, then runs the steps that the variable lists, separated
// by ";", each started from the message loop as a user's command would be:
//   click=NAME     selects the file NAME in the file list, which opens it
//   search=TEXT    types TEXT (UTF-8) into the search box and clicks the search button (a press
//                  and a release of the mouse)
//   menu=NAME      chooses the menu item NAME (FSize5, Name21, Wrap1...)
//   menu=A,B...    runs the handler of each named menu and chooses each named item, as a
//                  shortcut does (menu=Edit1,Copy2 is Ctrl+C)
//   watch=S        lets the window idle for S seconds, repainting every 50 ms, while other
//                  programs work with it (paste its clipboard); a request to end ends it early
//   euc, jis       chooses the repair command of that name in the menu (EUC1, JIS1); a name
//                  that ends in a digit names the item itself (utf2: UTF2)
//   middle         puts the caret in the middle of the text and the view around it (not timed
//                  as a command: the set-up of the steps after it)
//   key=CONTROL:KEY  presses and releases KEY (Qt's portable name: PgDown, End...) in the
//                  control named CONTROL
//   row=CONTROL:N  clicks the entry on the N-th row from the top of the list CONTROL as shown
//                  (the last entry when the list ends above it)
//   shown          prints "probe shown caption=CAPTION first=ENTRY": the window's caption and
//                  the first entry of the navigation list (a heading), both UTF-8, so that a
//                  check from outside knows what the window shows
//   quit           closes the window
// After each step it prints "probe STEP SECONDS entries=N gap=SECONDS" (STEP is "search" and
// "click" for those, else the step as given): the time from the command's start until the
// message loop finds nothing more to do (the lists announced, the window repainted), the
// entries of the navigation list or of the file list, and the longest wait of a 10 ms timer
// meanwhile (how long a click would have waited); after a search in the shown file also
// " first=SECONDS", when the timer first saw a hit listed. Unset, nothing of the program changes.
class TimingProbe final : public QObject {
  public:
    // The probe that VELMORA_PROBE asks for, or null when it is unset.
    static std::unique_ptr<TimingProbe> FromEnvironment(TForm1& form, MainWindow& window);

    // Call after the window is shown: the rest runs from the message loop.
    void Start();

  private:
    TimingProbe(TForm1& form, MainWindow& window, QStringList steps);
    void RunNextStep();
    void RunStep(const QString& step);
    // Delivers what the command left queued (list announcements, repaint requests) and paints,
    // until the window is idle.
    void FinishScreen();
    QWidget* Control(const QString& name) const;

    TForm1& form_;
    QPointer<MainWindow> window_;
    QStringList steps_;
};

}  // namespace velmora::qt
