/*
 * Plays a UTF-8 text file of commands on widgets found by their object names. RunCommandScript
 * loads the lines and returns before the first one runs; RunFrom then takes one line per
 * zero-delay timer and queues the next. RunLine returns false for a command it cannot carry out,
 * which is printed while the run goes on.
 */
#include "platform/qt/application/command_script.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "platform/qt/lists/entry_list_view.h"

namespace velmora::qt {
namespace {

void Complain(const QString& line) {
    std::fprintf(stderr, "command script: cannot run \"%s\"\n", line.toUtf8().constData());
}

// The row of the entry list whose text is `text`, or -1.
int RowOf(const EntryListView& view, const QString& text) {
    const QAbstractItemModel* model = view.model();
    // The first of several equal texts wins; a view without a model gives -1.
    for (int row = 0; model && row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == text) return row;
    return -1;
}

bool RunLine(QWidget& window, const QString& line) {
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    // The argument is all that follows the first space, so "file a b.txt" looks for the entry "a
    // b.txt".
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("menu")) {
        for (const QString& name : argument.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (auto* menu = window.findChild<QMenu*>(name)) {
                // Emitting the signal runs the connected handlers without popping the menu up, so
                // a later name on the line meets its action as those handlers left it. Names
                // before an unknown one have already run when the line fails.
                emit menu->aboutToShow();
            } else if (auto* action = window.findChild<QAction*>(name)) {
                action->trigger();
            } else {
                return false;
            }
        }
        return true;
    }
    if (command == QLatin1String("search")) {
        auto* box = window.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        auto* button = window.findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
        if (!box || !button) return false;
        box->setEditText(argument);
        button->click();
        return true;
    }
    const bool file = command == QLatin1String("file");
    if (file || command == QLatin1String("list")) {
        auto* view = window.findChild<EntryListView*>(file ? QStringLiteral("FileListBox1")
                                                           : QStringLiteral("ListBox1"));
        if (!view) return false;
        bool number = false;
        const int row = file ? RowOf(*view, argument) : argument.toInt(&number);
        // The flag tells a real 0 from text such as "abc", which toInt also turns into 0. For a
        // file, -1 means that no entry matched.
        if (row < 0 || (!file && !number) || row >= view->model()->rowCount()) return false;
        emit view->userSelected(row);
        return true;
    }
    return false;
}

void RunFrom(QWidget& window, std::shared_ptr<QStringList> lines, int next) {
    if (next >= lines->size()) return;
    // Each command starts from the top of the loop, as a user's next action would.
    QTimer::singleShot(0, &window, [&window, lines, next] {
        const QString line = lines->at(next).trimmed();
        if (!line.isEmpty() && !RunLine(window, line)) Complain(line);
        // Queued only once the command has returned, so one that runs a modal loop holds back the
        // rest.
        RunFrom(window, lines, next + 1);
    });
}

}  // namespace

QString CommandScriptPath() { return qEnvironmentVariable("VELMORA_COMMAND_SCRIPT"); }

void RunCommandScript(QWidget& window, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Complain(path);
        return;
    }
    // A final newline leaves an empty last line, which RunFrom passes over without a report.
    auto lines =
        std::make_shared<QStringList>(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')));
    RunFrom(window, lines, 0);
}

}  // namespace velmora::qt
