// Following a growing file: a Shift-JIS document of 1 GiB shown with 末尾を追う on, its end in
// sight in the text view, gains 1 MiB at a time; the time from the watcher's report to the text
// grown and painted (the bytes read and added, the new headings listed, the view repainted at
// its end) stands beside twice the time of loading a 1 MiB file plus one repaint. Then a folder
// of 100,000 files gains 1,000 and loses 1,000: the time from the report to both lists current,
// beside a fresh reading of the folder.
//   QT_QPA_PLATFORM=offscreen follow_bench [folder for the generated files] [document MiB] [file
//   count]
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/form1.h"
#include "bench_support.h"
#include "platform/qt/view/font_substitutes.h"
#include "platform/qt/view/text_view.h"
#include "viewer/text_file.h"

using namespace velmora;

namespace {

double Best(std::vector<double> runs) { return *std::min_element(runs.begin(), runs.end()); }

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Touch(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) close(fd);
}

void FollowGrowth(const std::string& folder, long long mib) {
    bench::QuietPlatform platform;
    TForm1 form(platform.Services(), {});
    const std::string path = folder + "/velmora-follow-" + std::to_string(mib) + "MiB.log";
    const std::string piecePath = folder + "/velmora-follow-piece.txt";
    bench::WriteJapaneseDocument(path, mib << 20);
    bench::WriteJapaneseDocument(piecePath, 1 << 20, 7);
    const std::string piece = Bytes(piecePath);

    qt::TextView view(form.RichEdit1);
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    std::vector<double> readings;
    for (int run = 0; run < 5; ++run)
        readings.push_back(bench::SecondsOf([&] { (void)LoadTextFile(piecePath); }));
    const double load = bench::SecondsOf([&] { form.ShowFile(path); });
    form.RichEdit1.ShowEnd();
    std::vector<double> repaints;
    for (int run = 0; run < 5; ++run)
        repaints.push_back(bench::SecondsOf([&] { form.RichEdit1.Refresh(); }));
    form.Follow1->Click();
    std::vector<double> follows;
    for (int run = 0; run < 5; ++run) {
        std::ofstream(path, std::ios::binary | std::ios::app) << piece;
        follows.push_back(bench::SecondsOf([&] { form.ShownFileChanged(); }));
    }
    const auto grown = static_cast<long long>(std::filesystem::file_size(path));
    const bool whole = form.RichEdit1.GetTextLen() == grown && form.RichEdit1.EndInSight();
    const double reference = 2 * Best(readings) + Best(repaints);
    std::printf(
        "%lld MiB shown (loaded in %.3f s, %zu headings), 1 MiB appended: shown in %.4f s; "
        "2 x loading 1 MiB (%.4f s) + a repaint (%.4f s): %.4f s; ratio %.2fx%s\n",
        mib, load, form.ListBox1.Count(), Best(follows), Best(readings), Best(repaints), reference,
        Best(follows) / reference, whole ? "" : " (NOT FOLLOWED)");
    std::filesystem::remove(path);
    std::filesystem::remove(piecePath);
}

void FolderChurn(const std::string& parent, int count) {
    bench::QuietPlatform platform;
    TForm1 form(platform.Services(), {});
    const std::string folder = parent + "/velmora-churn";
    std::filesystem::create_directory(folder);
    for (int i = 0; i < count; ++i) Touch(folder + "/memo" + std::to_string(100000 + i) + ".txt");
    form.DirectoryListBox1.SetDirectory(folder);
    const double fresh = bench::SecondsOf([&] { form.FileListBox1.Update(); });
    for (int i = 0; i < 1000; ++i) Touch(folder + "/new" + std::to_string(i) + ".txt");
    const double gained = bench::SecondsOf([&] { form.ShownFolderChanged(); });
    const std::size_t listed = form.FileListBox1.Count();
    for (int i = 0; i < 1000; ++i)
        std::filesystem::remove(folder + "/memo" + std::to_string(100000 + i * 7) + ".txt");
    const double lost = bench::SecondsOf([&] { form.ShownFolderChanged(); });
    std::printf(
        "%d files: gained 1,000: lists current in %.3f s (%zu listed); lost 1,000: %.3f s (%zu "
        "listed); "
        "a fresh reading: %.3f s\n",
        count, gained, listed, lost, form.FileListBox1.Count(), fresh);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    qt::RegisterFontSubstitutes();
    const std::string folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    const long long mib = argc > 2 ? std::stoll(argv[2]) : 1024;
    const int count = argc > 3 ? std::atoi(argv[3]) : 100000;
    FollowGrowth(folder, mib);
    FolderChurn(folder, count);
    return 0;
}
