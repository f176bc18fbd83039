// Times filling the navigation list the way the heading scan does: one append and one message
// pump per entry, with the list on screen, against the same appends with no view attached.
// Run it headless: QT_QPA_PLATFORM=offscreen ./navigation_list_bench [entries]
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/list_box.h"
#include "platform/qt/lists/entry_list_view.h"
#include "platform/qt/lists/list_models.h"
#include "platform/qt/application/qt_application.h"

namespace {

double Fill(velmora::platform::ListBox& list, velmora::qt::QtApplication& app, long entries) {
    const auto start = std::chrono::steady_clock::now();
    list.Clear();
    std::string entry = "\x81\x9C\x8C\xA9\x8F\x6F\x82\xB5 heading ";
    for (long i = 0; i < entries; ++i) {
        list.Add(entry + std::to_string(i));
        app.ProcessMessages();
    }
    // The handler returns to the loop, which announces the last batch and paints.
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const long entries = argc > 1 ? std::atol(argv[1]) : 1000000;
    QApplication application(argc, argv);
    velmora::qt::QtApplication app;

    velmora::platform::ListBox bare("bare");
    const double withoutView = Fill(bare, app, entries);

    velmora::platform::ListBox list("ListBox1");
    velmora::qt::EntryListView view(nullptr);
    auto* model = new velmora::qt::NavigationListModel(list, &view);
    view.setModel(model);
    view.resize(145, 44);
    view.show();
    QCoreApplication::processEvents();
    const double withView = Fill(list, app, entries);

    std::printf(
        "%ld entries: %.3f s without a view, %.3f s with the list on screen (%d rows shown)\n",
        entries, withoutView, withView, model->rowCount());
    return 0;
}
