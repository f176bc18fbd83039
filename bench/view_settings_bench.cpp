// Times the View settings on a large document, with the view in the middle of the text: a size
// change, a face change and a wrap toggle, each with the repaint it causes, each followed by a
// PageDown; then the same view over one wrapped line of many megabytes without a break.
// Run it headless: QT_QPA_PLATFORM=offscreen ./view_settings_bench [document MiB] [line MiB]; with
// the accessibility bridge on: QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on a display
// with an AT-SPI bus.
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench_support.h"
#include "platform/qt/view/font_substitutes.h"
#include "platform/qt/view/text_view.h"
#include "platform/qt/view/text_view_accessible.h"
#include "viewer/viewer.h"

namespace {

using namespace velmora::index_literals;

using velmora::qt::TextView;

// Runs the step and paints what it changed, as the event loop would right after it.
double MillisecondsOf(TextView& view, const std::function<void()>& step) {
    return 1000 * velmora::bench::SecondsOf([&] {
        step();
        view.viewport()->repaint();
    });
}

void PageDown(TextView& view) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

void Report(const char* what, double ms) { std::printf("  %-36s %8.2f ms\n", what, ms); }

}  // namespace

int main(int argc, char** argv) {
    const long long documentMiB = argc > 1 ? std::atoll(argv[1]) : 1024;
    const long long lineMiB = argc > 2 ? std::atoll(argv[2]) : 10;
    QApplication application(argc, argv);
    velmora::qt::RegisterFontSubstitutes();
    velmora::qt::InstallTextViewAccessibility();

    const std::string path = "/tmp/velmora_view_settings_bench.txt";
    velmora::bench::WriteJapaneseDocument(path, documentMiB << 20);
    velmora::Viewer viewer("RichEdit1", {1, 1, 348, 342}, nullptr);
    // The view is there before the text, as in the window: with the accessibility bridge on,
    // the load counts the text's characters too.
    TextView view(viewer);
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    const double loadSeconds = velmora::bench::SecondsOf([&] { viewer.LoadFromFile(path); });
    std::remove(path.c_str());
    view.viewport()->repaint();
    std::printf("%lld MiB document, %lld lines, loaded in %.2f s (accessibility bridge %s); view in the middle:\n",
                documentMiB, static_cast<long long>(viewer.Document().LineCount().get()), loadSeconds,
                QAccessible::isActive() ? "on" : "off");
    const velmora::Position middle(viewer.GetTextLen() / 2);
    Report("caret to the middle", MillisecondsOf(view, [&] { viewer.SetSelStart(middle); }));
    const auto step = [&](const char* what, const std::function<void()>& change) {
        Report(what, MillisecondsOf(view, change));
        Report("  then PageDown", MillisecondsOf(view, [&] { PageDown(view); }));
    };
    step("size 9 -> 36 points", [&] { viewer.SetFontSize(36); });
    step("size 36 -> 9 points", [&] { viewer.SetFontSize(9); });
    step("face -> ＭＳ 明朝", [&] { viewer.SetFontName("ＭＳ 明朝"); });
    step("face -> ＭＳ Ｐゴシック", [&] { viewer.SetFontName("ＭＳ Ｐゴシック"); });
    step("wrap on", [&] { viewer.SetWordWrap(true); });
    step("wrap off", [&] { viewer.SetWordWrap(false); });

    // One line of kana and kanji without a break.
    std::string line;
    const auto words = velmora::bench::JapaneseWords();
    for (std::size_t i = 0; line.size() < static_cast<std::size_t>(lineMiB << 20); ++i) line += words[i % words.size()];
    viewer.SetText(std::move(line));
    view.viewport()->repaint();
    std::printf("one line of %lld MiB:\n", lineMiB);
    Report("wrap on", MillisecondsOf(view, [&] { viewer.SetWordWrap(true); }));
    QScrollBar* bar = view.verticalScrollBar();
    Report("scroll bar to the middle", MillisecondsOf(view, [&] { bar->setValue(bar->maximum() / 2); }));
    std::printf("  (top row %lld of the line's %lld)\n", static_cast<long long>(view.TopRow().row.get()),
                static_cast<long long>(view.Layout().RowsOf(0_line)));
    // The caret on the top row, so that PageDown pages on from there.
    const velmora::Position top = view.PositionAtPoint({10, 2});
    viewer.SetSelection(top, top, false);
    for (int i = 0; i < 3; ++i) Report("PageDown", MillisecondsOf(view, [&] { PageDown(view); }));
    std::printf("  (top row %lld)\n", static_cast<long long>(view.TopRow().row.get()));
    Report("size 9 -> 12 points (lays the line out)", MillisecondsOf(view, [&] { viewer.SetFontSize(12); }));
    Report("  then PageDown", MillisecondsOf(view, [&] { PageDown(view); }));
    return 0;
}
