/*
 * Runs a scripted list of steps against the live main window and prints how long each took, for
 * measuring responsiveness. Start queues the first work, then each step is taken from the list,
 * run, repainted and reported before the next is queued. Results go to stdout and unknown steps to
 * stderr.
 */
#include "platform/qt/timing_probe.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/entry_list_view.h"
#include "platform/qt/list_models.h"
#include "platform/qt/main_window.h"

namespace velmora::qt {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// Null when the variable is unset. "search=abc;;quit" gives two steps, as empty parts are dropped;
// a set but empty variable still gives a probe, which only reports the opening.
std::unique_ptr<TimingProbe> TimingProbe::FromEnvironment(TForm1& form, MainWindow& window) {
    const char* value = std::getenv("VELMORA_PROBE");
    if (!value) return nullptr;
    QStringList steps = QString::fromUtf8(value).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return std::unique_ptr<TimingProbe>(new TimingProbe(form, window, std::move(steps)));
}

TimingProbe::TimingProbe(TForm1& form, MainWindow& window, QStringList steps)
    : form_(form), window_(&window), steps_(std::move(steps)) {}

void TimingProbe::Start() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            FinishScreen();
            std::printf("probe open\n");
            std::fflush(stdout);
            RunNextStep();
        },
        Qt::QueuedConnection);
}

// Delivers pending posted events first, so that layouts and updates queued by a step are done,
// then paints at once instead of waiting for the event loop.
void TimingProbe::FinishScreen() {
    QCoreApplication::sendPostedEvents();
    if (window_) window_->repaint();
}

// The next step is queued only after the current one returns. Queued earlier, it would be run by
// sendPostedEvents in FinishScreen, inside the step being timed.
void TimingProbe::RunNextStep() {
    if (steps_.isEmpty()) return;
    const QString step = steps_.takeFirst();
    QMetaObject::invokeMethod(
        this,
        [this, step] {
            RunStep(step);
            RunNextStep();
        },
        Qt::QueuedConnection);
}

void TimingProbe::RunStep(const QString& step) {
    if (!window_) return;
    if (step == QLatin1String("quit")) {
        window_->close();
        return;
    }
    // The longest wait of a timer that asks to run every 10 ms while the command runs.
    QTimer ticker;
    Clock::time_point lastTick = Clock::now();
    double longestGap = 0;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        longestGap = std::max(longestGap, SecondsSince(lastTick));
        lastTick = Clock::now();
    });
    // The timer fires only when the command lets events through, so one that blocks for 0.5 s
    // shows a gap of about 0.5.
    ticker.start(10);

    const Clock::time_point start = Clock::now();
    std::size_t entries = 0;
    if (step.startsWith(QLatin1String("search="))) {
        // The search box is the window's one editable combo box.
        for (QComboBox* box : window_->findChildren<QComboBox*>())
            if (box->isEditable()) box->setEditText(step.mid(7));
        window_->findChild<QPushButton*>()->click();
        entries = form_.FileListBox1.FileName().empty() ? form_.FileListBox1.Count() : form_.ListBox1.Count();
    } else if (step.startsWith(QLatin1String("click="))) {
        for (EntryListView* list : window_->findChildren<EntryListView*>()) {
            auto* files = qobject_cast<FileListModel*>(list->model());
            if (!files) continue;
            const QModelIndexList rows = files->match(files->index(0, 0), Qt::DisplayRole, step.mid(6), 1, Qt::MatchExactly);
            // Moving the current entry is what the arrow keys do: the file opens.
            if (!rows.isEmpty()) list->setCurrentIndex(rows.first());
        }
        entries = form_.ListBox1.Count();
    } else if (auto* action = window_->findChild<QAction*>(step.toUpper() + QLatin1Char('1'))) {
        // Action names are matched in upper case with a 1 appended: the step "copy" triggers
        // COPY1.
        action->trigger();
        entries = form_.ListBox1.Count();
    } else {
        std::fprintf(stderr, "probe: no step %s\n", step.toUtf8().constData());
        return;
    }
    FinishScreen();
    // Read after FinishScreen, so the time includes layout and painting.
    const double seconds = SecondsSince(start);
    // Counts the stretch since the last tick too; without it a command that never let the timer
    // fire would report a gap of 0.
    longestGap = std::max(longestGap, SecondsSince(lastTick));
    std::printf("probe %s %.3f entries=%zu gap=%.3f\n", step.section(QLatin1Char('='), 0, 0).toUtf8().constData(),
                seconds, entries, longestGap);
    std::fflush(stdout);
}

}  // namespace velmora::qt
