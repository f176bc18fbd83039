#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "viewer/cp932.h"

namespace velmora::testing {

// An application object whose message pump runs what a test queued for it: Post queues an
// action for the next pump; PostAtPump queues it for the pump with the given number (1 is the
// first pump after the call). This makes what happens inside a long operation's pump exact.
class FakeApplication : public platform::Application {
  public:
    bool CheckAndDispatch() override;
    void Terminate() override { ++terminateCount; }
    bool Terminating() const override { return terminateCount > 0; }
    // Runs the actions queued for this look with PostAtExitLook.
    bool LookForExit() override;
    void SetTitle(const std::string& title) override { title_ = title; }
    std::string Title() const override { return title_; }
    void DestroyMainWindowLater() override { destroyRequested = true; }

    void Post(std::function<void()> action) { PostAtPump(1, std::move(action)); }
    void PostAtPump(long pumpNumber, std::function<void()> action);
    // Queues an action, such as a click of the close box, for the look for an exit with this
    // number (1 is the first look after the call).
    void PostAtExitLook(long lookNumber, std::function<void()> action);
    // Pumps that looked at the queue since the start.
    long pumps = 0;
    // Looks for an exit since the start.
    long exitLooks = 0;
    // Like the toolkit's pump when nothing waits: after each look at the queue the next so many
    // calls pass unasked. 0 asks at every call, so actions run at exact pumps.
    long callsBetweenChecks = 0;
    int terminateCount = 0;
    bool destroyRequested = false;

  private:
    std::string title_;
    std::multimap<long, std::function<void()>> queued_;
    std::multimap<long, std::function<void()>> queuedForExitLooks_;
};

class FakeScreen : public platform::Screen {
  public:
    void SetCursor(int cursor) override {
        cursor_ = cursor;
        history.push_back(cursor);
    }
    int Cursor() const override { return cursor_; }
    std::vector<int> history;

  private:
    int cursor_ = platform::crDefault;
};

class FakeMessageBox : public platform::MessageBox {
  public:
    struct Shown {
        std::string caption;
        std::string text;
        bool error;
    };
    void ShowError(const std::string& caption, const std::string& text) override {
        shown.push_back({caption, text, true});
    }
    void ShowMessage(const std::string& caption, const std::string& text) override {
        shown.push_back({caption, text, false});
    }
    // Types the queued answers one by one, each confirmed with OK, until one is taken; cancels
    // the box when none is left. Records the prompt and each refusal's word.
    std::optional<std::string> AskText(
        const std::string& caption, const std::string& prompt,
        const std::function<std::string(const std::string&)>& refusal) override {
        asked.push_back({caption, prompt, false});
        while (!answers.empty()) {
            std::string answer = answers.front();
            answers.erase(answers.begin());
            std::string word = refusal(answer);
            if (word.empty()) return answer;
            refusals.push_back(std::move(word));
        }
        return std::nullopt;
    }
    std::vector<Shown> shown;
    std::vector<Shown> asked;
    std::vector<std::string> answers;
    std::vector<std::string> refusals;
};

// Keeps the clipboard's text as UTF-8, so that tests compare it with plain literals.
class FakeClipboard : public platform::Clipboard {
  public:
    void SetText(std::shared_ptr<const platform::TextSource> source) override {
        text = cp932::Utf16ToUtf8(platform::WholeText(*source));
        held = std::move(source);
        ++writes;
    }
    void OfferSelection(
        std::function<std::shared_ptr<const platform::TextSource>()> selection) override {
        offered = std::move(selection);
        ++offers;
    }
    // The primary selection as another program would paste it; empty when none was offered.
    std::string PastePrimary() const {
        const auto source = offered ? offered() : nullptr;
        return source ? cp932::Utf16ToUtf8(platform::WholeText(*source)) : std::string();
    }
    std::string text;
    // What the clipboard holds, as a program would paste it later.
    std::shared_ptr<const platform::TextSource> held;
    int writes = 0;
    std::function<std::shared_ptr<const platform::TextSource>()> offered;
    int offers = 0;
};

class FakeShell : public platform::Shell {
  public:
    void OpenWithAssociatedApplication(const std::string& path) override { opened.push_back(path); }
    void StartProgram(const std::string& program) override { started.push_back(program); }
    std::vector<std::string> opened;
    std::vector<std::string> started;
};

// Keeps what is watched; a test reports a change when it has made one, so that each report
// arrives exactly where the test wants it.
class FakeFileWatcher : public platform::FileWatcher {
  public:
    void WatchFile(const std::string& path) override {
        file = path;
        ++fileWatches;
    }
    void WatchFolder(const std::string& path) override { folder = path; }
    void ReportAgainLater() override { ++reportsAskedAgain; }
    // What the system would tell after a change.
    void ReportFile() {
        if (!file.empty() && OnFileChanged) OnFileChanged();
    }
    void ReportFolder() {
        if (!folder.empty() && OnFolderChanged) OnFolderChanged();
    }
    std::string file;
    std::string folder;
    int fileWatches = 0;
    int reportsAskedAgain = 0;
};

// All services of the in-memory platform.
struct FakePlatform {
    FakeApplication app;
    FakeScreen screen;
    FakeMessageBox messageBox;
    FakeClipboard clipboard;
    FakeShell shell;
    FakeFileWatcher watcher;
    platform::Services Services() { return {app, screen, messageBox, clipboard, shell, watcher}; }
    // Runs a handler as the framework would: a failure that escapes it is reported.
    void Dispatch(const std::function<void()>& handler) {
        platform::InvokeHandler(app, messageBox, handler);
    }
};

}  // namespace velmora::testing
