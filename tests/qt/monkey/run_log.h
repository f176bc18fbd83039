#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "qt/monkey/steps.h"

namespace velmora::monkey {

// What a run did: its steps as replay text (with comments on what happened), where the queued
// steps arrived, and what the stand-ins were asked. Text() may be read from another thread
// (the watchdog) while the run goes on.
class RunLog {
  public:
    void AddStep(const Step& step);
    void AddNote(const std::string& note);
    std::string Text() const;
    // The replay text, written with plain system calls for a report from a dying process; gives
    // up when another thread is writing it.
    void WriteToStandardErrorNow() const;
    int Steps() const { return steps_; }

    std::map<std::string, int> landings;  // where queued steps arrived, by handler
    std::vector<std::string> boxes;
    std::vector<std::string> opened;
    std::vector<std::string> started;
    std::vector<std::string> modals;  // windows of the toolkit that wanted a person and were closed
    int sessions = 0;
    // What the rules compared with the text: navigation lists, and selections made by a click
    // on a hit.
    std::size_t headingLists = 0;
    std::size_t hitLists = 0;
    std::size_t patternLists = 0;
    std::size_t hitSelections = 0;
    // Notes the window's state after each step that ran at the top.
    bool traceState = false;

  private:
    mutable std::mutex mutex_;
    std::string text_;
    int steps_ = 0;
};

}  // namespace velmora::monkey
