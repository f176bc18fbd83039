// Times the hits in sight on 1 GiB of Shift-JIS text: a screen painted with and without the
// marks of a million hits (spread, and packed on every row), PageDown through them, the marks of
// the strip beside the scroll bar, and the jump to line 20,000,000 with the line numbers shown.
// Run it headless: QT_QPA_PLATFORM=offscreen ./hit_marks_bench [document MiB]
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "navigation/headings.h"
#include "navigation/hit_finder.h"
#include "platform/qt/view/font_substitutes.h"
#include "platform/qt/view/text_view.h"
#include "search_documents.h"
#include "viewer/layout/hit_marks.h"
#include "viewer/viewer.h"

namespace {

using velmora::Position;
using velmora::qt::TextView;

constexpr std::size_t kTableCapacity = 1000000;
constexpr int kTries = 20;

double Milliseconds(const std::function<void()>& work) { return 1000 * velmora::bench::SecondsOf(work); }

double BestOf(int tries, const std::function<void()>& work) {
    double best = 1e9;
    for (int i = 0; i < tries; ++i) best = std::min(best, Milliseconds(work));
    return best;
}

void PageDown(TextView& view) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

void Report(const char* what, double ms) { std::printf("  %-58s %8.3f ms\n", what, ms); }

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one + " " + five;
}

// The hits of `key` as a search lists them, up to the table's capacity.
std::vector<std::int32_t> HitsOf(const velmora::DocumentText& text, const std::string& key) {
    std::vector<std::int32_t> hits;
    velmora::HitFinder finder(text, key);
    for (Position at(0); hits.size() < kTableCapacity;) {
        const Position hit = finder.Next(at);
        if (hit == velmora::kNoPosition) break;
        hits.push_back(static_cast<std::int32_t>(hit.get()));
        at = hit + 2;
    }
    return hits;
}

// The screen at the caret painted without marks and with them, then PageDown through them.
void TimeScreens(const char* what, velmora::Viewer& viewer, TextView& view, const std::vector<std::int32_t>& hits,
                 std::int64_t length, Position at) {
    const velmora::HitSpans marks{
        .starts = hits.data(), .count = hits.size(), .length = length, .lengths = nullptr, .current = std::nullopt};
    viewer.ClearMarks();
    viewer.SetSelStart(at);
    view.viewport()->repaint();
    const std::size_t onScreen = [&] {
        const velmora::HitRange range = velmora::HitsWithin(
            marks, viewer.Document().LineStart(view.TopRow().line),
            viewer.Document().LineStart(std::min(view.TopRow().line + view.VisibleRows(),
                                                 viewer.Document().LineCount() - 1)));
        return range.last - range.first;
    }();
    std::printf("%s: %zu hits, %zu of them on the screen\n", what, hits.size(), onScreen);
    const double without = BestOf(kTries, [&] { view.viewport()->repaint(); });
    viewer.SetMarks(marks);
    const double with = BestOf(kTries, [&] { view.viewport()->repaint(); });
    Report("paint the screen, without marks (best of 20)", without);
    Report("paint the screen, with marks (best of 20)", with);
    Report("  marks cost", with - without);
    // The same 200 pages with the marks and without them, each page first laid out by neither.
    constexpr int kSteps = 200;
    const auto pageDown = [&](const char* mean, const char* longestText) {
        double longest = 0;
        double sum = 0;
        for (int i = 0; i < kSteps; ++i) {
            const double ms = Milliseconds([&] {
                PageDown(view);
                view.viewport()->repaint();
            });
            longest = std::max(longest, ms);
            sum += ms;
        }
        Report(mean, sum / kSteps);
        Report(longestText, longest);
    };
    // Without marks first, so that the glyphs of the text are cached for both runs alike.
    viewer.ClearMarks();
    pageDown("PageDown without marks, with its repaint: mean of 200", "PageDown without marks: longest of 200");
    viewer.SetMarks(marks);
    viewer.SetSelStart(at);
    pageDown("PageDown with marks, with its repaint: mean of 200", "PageDown with marks: longest of 200");
    QScrollBar* bar = view.verticalScrollBar();
    const std::int64_t total = static_cast<std::int64_t>(bar->maximum()) + bar->pageStep();
    velmora::StripMarks strip;
    const double stripMs = BestOf(5, [&] { strip = velmora::MarkStrip(view.Layout(), marks, bar->height(), total); });
    std::printf("  strip of %d pixel rows: %zu marks\n", bar->height(), strip.rows.size());
    Report("the strip's marks (best of 5)", stripMs);
    Report("the strip's marks and the bar painted", Milliseconds([&] { bar->repaint(); }));
}

}  // namespace

int main(int argc, char** argv) {
    const long long documentMiB = argc > 1 ? std::atoll(argv[1]) : 1024;
    QApplication application(argc, argv);
    velmora::qt::RegisterFontSubstitutes();
    std::printf("load average at start: %s\n", LoadAverage().c_str());

    const std::string path = "/tmp/velmora_hit_marks_bench.txt";
    velmora::bench::WriteSearchDocument(path, documentMiB << 20, 1000000);
    velmora::Viewer viewer("RichEdit1", {1, 1, 348, 342}, nullptr);
    TextView view(viewer);
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    viewer.LoadFromFile(path);
    std::remove(path.c_str());
    std::printf("%lld MiB document, %lld lines\n", documentMiB,
                static_cast<long long>(viewer.Document().LineCount().get()));

    std::vector<std::int32_t> hits;
    const double searchMs = Milliseconds([&] { hits = HitsOf(viewer.Document(), velmora::bench::kFrequentWord); });
    std::printf("the word's hits found in %.0f ms\n", searchMs);
    TimeScreens("a word with a million hits, a hit in the middle", viewer, view, hits,
                static_cast<std::int64_t>(velmora::bench::kFrequentWord.size()), Position(hits[hits.size() / 2]));
    // 。 ends every line: the table fills within the first few tens of megabytes, and every row
    // of the screen holds a hit.
    hits = HitsOf(viewer.Document(), velmora::bench::kLineEnd);
    TimeScreens("。 on every line, a screen full of hits", viewer, view, hits, 2, Position(hits[hits.size() / 2]));
    viewer.ClearMarks();

    viewer.SetText("");
    velmora::bench::WriteJapaneseDocument(path, documentMiB << 20);
    viewer.LoadFromFile(path);
    std::remove(path.c_str());
    const velmora::LineIndex lines = viewer.Document().LineCount();
    const velmora::LineIndex target(std::min<std::int64_t>(20000000 - 1, lines.get() - 1));
    std::printf("%lld MiB document of %lld lines, line numbers shown; to line %lld:\n", documentMiB,
                static_cast<long long>(lines.get()), static_cast<long long>(target.get() + 1));
    viewer.SetLineNumbers(true);
    view.viewport()->repaint();
    Report("go to the line, with the repaint", Milliseconds([&] {
               velmora::JumpTo(viewer, viewer.Document().LineStart(target));
               view.viewport()->repaint();
               view.findChild<QWidget*>(QStringLiteral("LineNumberMargin"))->repaint();
           }));
    std::printf("  (top line %lld)\n", static_cast<long long>(view.TopRow().line.get() + 1));
    Report("PageDown there, numbers and text painted", Milliseconds([&] {
               PageDown(view);
               view.viewport()->repaint();
               view.findChild<QWidget*>(QStringLiteral("LineNumberMargin"))->repaint();
           }));
    std::printf("load average at end: %s\n", LoadAverage().c_str());
    return 0;
}
