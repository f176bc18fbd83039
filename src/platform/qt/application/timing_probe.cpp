#include "platform/qt/application/timing_probe.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/lists/entry_list_view.h"
#include "platform/qt/lists/list_models.h"
#include "platform/qt/window/main_window.h"
#include "viewer/cp932.h"

namespace velmora::qt {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A press and a release of the left button at `at`, as the window system delivers a click.
void Click(QWidget& widget, QPoint at) {
    const QPointF local(at);
    const QPointF global(widget.mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

void PressKey(QWidget& widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

}  // namespace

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
            QCoreApplication::sendPostedEvents();
            if (window_) window_->repaint();
            FinishScreen();
            std::printf("probe open\n");
            std::fflush(stdout);
            RunNextStep();
        },
        Qt::QueuedConnection);
}

void TimingProbe::FinishScreen() {
    // Until the loop finds nothing more to do: the queued list announcements, the repaints they
    // ask for and whatever those post in turn, as the window goes idle after a user's command.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0;
         pass < 100000 && dispatcher && dispatcher->processEvents(QEventLoop::AllEvents); ++pass) {
    }
}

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

QWidget* TimingProbe::Control(const QString& name) const {
    return window_ ? window_->findChild<QWidget*>(name) : nullptr;
}

void TimingProbe::RunStep(const QString& step) {
    if (!window_) return;
    if (step == QLatin1String("quit")) {
        window_->close();
        return;
    }
    if (step == QLatin1String("shown")) {
        const std::string first = form_.ListBox1.Count() > 0
                                      ? cp932::DecodeToUtf8(form_.ListBox1.Item(0))
                                      : std::string();
        std::printf("probe shown caption=%s first=%s\n",
                    window_->windowTitle().toUtf8().constData(), first.c_str());
        std::fflush(stdout);
        RunNextStep();
        return;
    }
    const QString kind = step.section(QLatin1Char('='), 0, 0);
    const QString argument = step.section(QLatin1Char('='), 1);
    // CONTROL:WHAT, for keys and rows.
    QWidget* control = Control(argument.section(QLatin1Char(':'), 0, 0));
    const QString what = argument.section(QLatin1Char(':'), 1);
    // The user's hand reaches the control before the command: the focus is not timed.
    if ((kind == QLatin1String("key") || kind == QLatin1String("row")) && control) {
        control->setFocus(Qt::OtherFocusReason);
        FinishScreen();
    }

    // The longest wait of a timer that asks to run every 10 ms while the command runs.
    QTimer ticker;
    Clock::time_point lastTick = Clock::now();
    double longestGap = 0;
    // When the navigation list, emptied by a search, showed its first entry again.
    double firstEntry = -1;
    const Clock::time_point start = Clock::now();
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        longestGap = std::max(longestGap, SecondsSince(lastTick));
        lastTick = Clock::now();
        if (firstEntry < 0 && form_.ListMode == lmSearchHits && form_.ListBox1.Count() > 0)
            firstEntry = SecondsSince(start);
    });
    ticker.start(10);

    std::size_t entries = form_.ListBox1.Count();
    if (kind == QLatin1String("search")) {
        // The search box is the window's one editable combo box.
        for (QComboBox* box : window_->findChildren<QComboBox*>())
            if (box->isEditable()) box->setEditText(argument);
        if (QWidget* button = Control(QStringLiteral("BitBtn1")))
            Click(*button, button->rect().center());
        entries = form_.FileListBox1.FileName().empty() ? form_.FileListBox1.Count()
                                                        : form_.ListBox1.Count();
    } else if (kind == QLatin1String("click")) {
        for (EntryListView* list : window_->findChildren<EntryListView*>()) {
            auto* files = qobject_cast<FileListModel*>(list->model());
            if (!files) continue;
            const QModelIndexList rows =
                files->match(files->index(0, 0), Qt::DisplayRole, argument, 1, Qt::MatchExactly);
            // Moving the current entry is what the arrow keys do: the file opens.
            if (!rows.isEmpty()) list->setCurrentIndex(rows.first());
        }
        entries = form_.ListBox1.Count();
    } else if (kind == QLatin1String("middle")) {
        // Sets up the view rather than timing a command: the caret to the middle of the text.
        form_.RichEdit1.SetSelStart(Position(form_.RichEdit1.GetTextLen() / 2));
    } else if (kind == QLatin1String("key") && control) {
        // Qt's portable key names: PgDown, End, Home...
        const QKeySequence key = QKeySequence::fromString(what, QKeySequence::PortableText);
        if (key.isEmpty()) {
            std::fprintf(stderr, "probe: no key %s\n", what.toUtf8().constData());
            return;
        }
        PressKey(*control, key[0].key());
    } else if (kind == QLatin1String("row") && qobject_cast<EntryListView*>(control)) {
        // The entry on that row of the list as it stands on screen, or the last one shown
        // when the list ends above that row.
        auto* list = static_cast<EntryListView*>(control);
        const QModelIndex top = list->indexAt(QPoint(2, 2));
        const int last = list->model() ? list->model()->rowCount() - 1 : -1;
        const QModelIndex row = top.isValid()
                                    ? top.siblingAtRow(std::min(top.row() + what.toInt(), last))
                                    : QModelIndex();
        if (row.isValid()) Click(*list->viewport(), list->visualRect(row).center());
    } else if (kind == QLatin1String("menu") && argument.contains(QLatin1Char(','))) {
        // As a shortcut does: each menu's handler runs, then the item's.
        for (const QString& name : argument.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (auto* menu = window_->findChild<QMenu*>(name))
                emit menu->aboutToShow();
            else if (auto* item = window_->findChild<QAction*>(name))
                item->trigger();
        }
        entries = form_.ListBox1.Count();
    } else if (kind == QLatin1String("watch")) {
        // The window idles while other programs work with it, and repaints now and then.
        QTimer painter;
        QObject::connect(&painter, &QTimer::timeout, window_, [this] {
            if (window_) window_->repaint();
        });
        painter.start(50);
        QEventLoop idle;
        QTimer::singleShot(static_cast<int>(argument.toDouble() * 1000), &idle, &QEventLoop::quit);
        idle.exec();
    } else if (auto* action = window_->findChild<QAction*>(
                   kind == QLatin1String("menu")
                       ? argument
                       : step.toUpper() +
                             (step.back().isDigit() ? QString() : QStringLiteral("1")))) {
        action->trigger();
        entries = form_.ListBox1.Count();
    } else {
        std::fprintf(stderr, "probe: no step %s\n", step.toUtf8().constData());
        return;
    }
    FinishScreen();
    const double seconds = SecondsSince(start);
    longestGap = std::max(longestGap, SecondsSince(lastTick));
    const QString name =
        kind == QLatin1String("search") || kind == QLatin1String("click") ? kind : step;
    std::printf("probe %s %.4f entries=%zu gap=%.3f", name.toUtf8().constData(), seconds, entries,
                longestGap);
    if (firstEntry >= 0) std::printf(" first=%.3f", firstEntry);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace velmora::qt
