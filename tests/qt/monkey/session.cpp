#include "qt/monkey/session.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/qt/lists/entry_list_view.h"
#include "qt/monkey/input.h"
#include "qt/monkey/invariants.h"
#include "qt/monkey/pump_landing.h"

namespace velmora::monkey {

// Swallows a double click or an Enter on an entry of the folder list whose folder lies outside
// the test folder: the monkey opens only its own files.
class Session::KeepInFolder final : public QObject {
  public:
    KeepInFolder(qt::EntryListView& list, const TForm1& form, const TestFolder& folder)
        : QObject(&list), list_(list), viewport_(list.viewport()), form_(form), folder_(folder) {
        list.installEventFilter(this);
        viewport_->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        int row = -1;
        // Compared, not asked: the list may be on its way out while its children go.
        if (watched == viewport_ && event->type() == QEvent::MouseButtonDblClick)
            row = list_.indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
        else if (watched == &list_ && event->type() == QEvent::KeyPress &&
                 (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                  static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter))
            row = list_.currentIndex().row();
        else
            return false;
        const auto& entries = form_.DirectoryListBox1.Entries();
        return row >= 0 && static_cast<std::size_t>(row) < entries.size() &&
               !folder_.Holds(entries[static_cast<std::size_t>(row)].path);
    }

  private:
    qt::EntryListView& list_;
    QObject* viewport_;
    const TForm1& form_;
    const TestFolder& folder_;
};

Session::Session(const TestFolder& folder, WriteWatch& watch, std::vector<std::string> arguments,
                 RunLog& log)
    : folder_(folder), watch_(watch), log_(log) {
    app_.SetTitle("Velmora");
    // The window starts in the process's current directory, as the program does.
    std::filesystem::current_path(folder.Root());
    watcher_.SetGuard(guard_.AsFunction());
    form_ = std::make_unique<TForm1>(
        platform::Services{app_, screen_, box_, clipboard_, shell_, watcher_},
        std::move(arguments));
    form_->DriveComboBox1.SetDrives({{folder.Root(), folder.Root() + " [monkey]"},
                                     {folder.Root() + "/sub", folder.Root() + "/sub [monkey]"}});
    form_->DriveComboBox1.FolderShown(folder.Root());
    auto* window = new qt::MainWindow(*form_, guard_);
    window_ = window;
    app_.SetMainWindow(window);
    if (auto* folders = window->findChild<qt::EntryListView*>(QStringLiteral("DirectoryListBox1")))
        new KeepInFolder(*folders, *form_, folder_);
    driver_ = std::make_unique<QObject>();
    // What the search box holds is noted at each change: a search takes the text it holds when
    // it starts, and again inside its pumps.
    if (auto* box = window->findChild<QComboBox*>(QStringLiteral("ComboBox1")))
        QObject::connect(box, &QComboBox::editTextChanged, driver_.get(),
                         [this](const QString& text) { searches_.NoteText(text.toStdString()); });
    // Connected after the window's own handler, so the selection is looked at once the click
    // on the hit has made it.
    if (auto* hits = window->findChild<qt::EntryListView*>(QStringLiteral("ListBox1")))
        QObject::connect(hits, &qt::EntryListView::userSelected, driver_.get(), [this](int row) {
            if (form_->ListMode == lmSearchHits) ++log_.hitSelections;
            if (selectionFaults_.empty()) selectionFaults_ = HitSelectionRule(*form_, row);
        });
    // A modal window of the toolkit would wait for a person; it is noted and closed.
    auto* modalGuard = new QTimer(driver_.get());
    QObject::connect(modalGuard, &QTimer::timeout, driver_.get(), [this] { CloseModalWindows(); });
    modalGuard->start(100);

    guard_([&] { form_->FormCreate(); });
    guard_([&] { form_->FormShow(); });
    if (window_) {
        window->ShowCentred();
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
    searches_.Restart(*form_);
    ++log_.sessions;
}

Session::~Session() {
    driver_.reset();
    // As the program's end: the window goes before the form.
    delete window_.data();
    for (const ShownBox& box : box_.shown)
        log_.boxes.push_back((box.error ? "error: " : "message: ") + box.caption + ": " + box.text);
    log_.headingLists += navigation_.headingLists;
    log_.hitLists += navigation_.hitLists;
    log_.patternLists += navigation_.patternLists;
    log_.opened.insert(log_.opened.end(), shell_.opened.begin(), shell_.opened.end());
    log_.started.insert(log_.started.end(), shell_.started.begin(), shell_.started.end());
}

void Session::Run(const std::function<std::optional<Step>()>& next) {
    next_ = next;
    QTimer::singleShot(0, driver_.get(), [this] { TakeNext(); });
    app_.Run();
    // The loop has ended: no command runs any more.
    if (failure_.empty()) {
        failure_ = CursorRule(*form_) + UnknownBoxes();
        if (!failure_.empty()) failure_ = "at the end of the window's life: " + failure_;
    }
}

bool Session::AtTop() const { return performing_ == 0 && PumpLanding() == "idle"; }

void Session::Perform(const Step& step, bool queued) {
    if (step.verb == Verb::Write) {
        WriteFile(step);
        return;
    }
    ++performing_;
    monkey::Perform(window_, step, queued);
    // Only a step changes the search marks; a search inside a later step's pump may take them.
    searches_.Note(*form_);
    --performing_;
}

void Session::WriteFile(const Step& step) {
    const auto& files = TestFolder::WrittenFiles();
    // A step read from a file writes only where a generated one would.
    if (std::find(files.begin(), files.end(), step.target) == files.end()) return;
    // What a program that writes a Shift-JIS log leaves between two of its writes: whole lines,
    // a line cut after its CR or inside a double-byte character, the rest of one, a heading
    // after a blank line.
    static const char* const kAppended[] = {
        "\x92\xc7\x8b\x4c\x82\xb5\x82\xbd\x8d\x73\r\n",  // 追記した行
        "\x92\xc7\x8b\x4c\r",
        "\n",
        "\x8c\xa9",
        "\x8f\x6f\x82\xb5\r\n",
        "\r\n\x81\x9c\x8c\xa9\x8f\x6f\x82\xb5\r\n",  // ●見出し
        "lf only\n",
    };
    const int which = step.numbers.size() > 1 ? step.numbers[1] : 0;
    const bool rewrite = !step.numbers.empty() && step.numbers[0] == 1;
    std::string bytes;
    if (rewrite) {
        for (int line = 0; line <= which % 50; ++line)
            bytes +=
                "\x8f\x91\x82\xab\x92\xbc\x82\xb5 " + std::to_string(line) + "\r\n";  // 書き直し
    } else {
        bytes = kAppended[static_cast<std::size_t>(which) % std::size(kAppended)];
    }
    folder_.Write(step.target, bytes, !rewrite);
    watch_.OwnWriteDone(folder_.Root() + "/" + step.target);
}

void Session::TakeNext() {
    if (!AtTop()) {
        QTimer::singleShot(1, driver_.get(), [this] { TakeNext(); });
        return;
    }
    if (!window_ || app_.Terminating()) return;
    std::optional<Step> step = next_();
    // Queued steps are armed together with the step that follows them, so that their delays
    // count from its start.
    while (step && step->Queued()) {
        log_.AddStep(*step);
        QTimer::singleShot(
            step->delayMs, driver_.get(), [this, queued = *step, number = log_.Steps()] {
                ++queuedArrivals_;
                const std::string landing = PumpLanding();
                ++log_.landings[landing];
                if (log_.traceState)
                    log_.AddNote("step " + std::to_string(number) + " arrives in " + landing);
                Perform(queued, true);
            });
        step = next_();
    }
    if (!step) {
        // No step is left: the person closes the window.
        window_->close();
        return;
    }
    log_.AddStep(*step);
    topStep_ = *step;
    arrivalsAtTopStep_ = queuedArrivals_;
    entryAtTopStep_ = form_->ListBox1.ItemIndex();
    if (step->verb == Verb::Wait) {
        QTimer::singleShot(step->numbers.empty() ? 0 : step->numbers[0], driver_.get(),
                           [this] { Check(); });
        return;
    }
    Perform(*step, false);
    // What the step posted is delivered before the check: twice round the loop.
    QTimer::singleShot(0, driver_.get(),
                       [this] { QTimer::singleShot(0, driver_.get(), [this] { Check(); }); });
}

void Session::Check() {
    if (!AtTop()) {
        QTimer::singleShot(1, driver_.get(), [this] { Check(); });
        return;
    }
    if (!window_ || app_.Terminating()) return;
    // A queued step that arrived meanwhile may have posted work of its own (the list's rows
    // announced for the entries a repair added): the loop delivers it before anything else.
    for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents();
    if (!window_ || app_.Terminating() || !AtTop()) {
        QTimer::singleShot(1, driver_.get(), [this] { Check(); });
        return;
    }
    if (log_.traceState) {
        QWidget* focus = QApplication::focusWidget();
        log_.AddNote(
            "caption \"" + form_->Form1.Caption() + "\", text " +
            std::to_string(form_->RichEdit1.GetTextLen()) + " bytes, list " +
            std::to_string(form_->ListBox1.Count()) + " entries (mode " +
            std::to_string(form_->ListMode) + "), folder " + form_->DirectoryListBox1.Directory() +
            ", focus " +
            (focus ? focus->metaObject()->className() + (" " + focus->objectName().toStdString())
                   : "none") +
            (QApplication::activePopupWidget() ? ", a popup is open" : ""));
    }
    failure_ = BrokenRules(*form_, *window_, folder_, shell_.opened, startCaptionStands_) +
               navigation_.Check(*form_, searches_) + std::exchange(selectionFaults_, {}) +
               ListStepRule() + UnknownBoxes() + watch_.Writes() + watch_.HeldForWriting() +
               folder_.Changes(false);
    searches_.Restart(*form_);
    if (!failure_.empty()) {
        QCoreApplication::exit(1);
        return;
    }
    TakeNext();
}

std::string Session::ListStepRule() {
    if (!topStep_ || queuedArrivals_ != arrivalsAtTopStep_) return {};
    const int entry = form_->ListBox1.ItemIndex();
    const std::string& target = topStep_->target;
    const bool stepsThroughList =
        (topStep_->verb == Verb::Menu && (target == "FindNext1" || target == "FindPrev1")) ||
        (topStep_->verb == Verb::Key && (target == "F3" || target == "Shift+F3"));
    // Past either end of the list the step does nothing.
    if (!stepsThroughList || entry == entryAtTopStep_ || form_->ListMode != lmSearchHits) return {};
    ++log_.hitSelections;
    return HitSelectionRule(*form_, entry);
}

std::string Session::UnknownBoxes() {
    std::string unknown;
    for (; boxesRead_ < box_.shown.size(); ++boxesRead_) {
        const ShownBox& box = box_.shown[boxesRead_];
        if (log_.traceState) {
            std::string text = box.text;
            for (char& c : text)
                if (c == '\r' || c == '\n') c = ' ';
            log_.AddNote(std::string(box.error ? "failure report: " : "message box: ") + text);
        }
        unknown += UnknownBox(box, form_->VersionTitle, folder_);
    }
    return unknown;
}

void Session::CloseModalWindows() {
    // A modal box, or a menu that runs a loop of its own (a scroll bar's context menu), would
    // wait for a person; the menus of the window open without one.
    QWidget* waiting = QApplication::activeModalWidget();
    if (!waiting && QThread::currentThread()->loopLevel() > 1)
        waiting = QApplication::activePopupWidget();
    if (!waiting) return;
    log_.modals.push_back(waiting->metaObject()->className() +
                          (": " + waiting->windowTitle().toStdString()));
    if (auto* dialog = qobject_cast<QDialog*>(waiting))
        dialog->reject();
    else
        waiting->close();
}

}  // namespace velmora::monkey
