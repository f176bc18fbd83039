// Times reading archives as folders, each beside bsdtar on the same archive in the same run
// (best of three):
//   listing   a zip of 10,000 small entries read as the file list reads it, against
//             `bsdtar -tf`;
//   showing   a zip's 100 MiB Shift-JIS entry clicked in the file list until the window is idle
//             (read, caption, heading list), against `bsdtar -xOf ARCHIVE ENTRY > /dev/null`; with
//             the process's peak memory while it is shown, first time in the process;
//   narrowing a zip of 1,000 entries of 1 MiB narrowed by a word that every second one holds,
//             against `bsdtar -xOf ARCHIVE > /dev/null`.
// The archives are made with bsdtar (libarchive-tools) from files written into the folder given.
//   archive_bench [folder to keep the files in, default a new one under /tmp]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/form1.h"
#include "bench_support.h"
#include "browser/folder_reading.h"
#include "search_documents.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

double BestOfThree(const std::function<void()>& work) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) best = std::min(best, bench::SecondsOf(work));
    return best;
}

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

void ResetPeakResidentBytes() { std::ofstream("/proc/self/clear_refs") << "5"; }

void Row(const char* what, double velmora, double reference, const char* tool) {
    std::printf("%-40s %8.3f s   %-34s %8.3f s   %5.2fx\n", what, velmora, tool, reference,
                velmora / reference);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "";
    if (folder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "velmora-archive-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    const std::string many = folder + "/many", big = folder + "/big", files = folder + "/files";
    if (!fs::exists(folder + "/many.zip")) {
        fs::create_directories(many);
        for (int i = 0; i < 10000; ++i)
            std::ofstream(many + "/entry" + std::to_string(i) + ".txt", std::ios::binary)
                << "text " << i << "\r\n";
        Shell("cd '" + many + "' && bsdtar -a -cf ../many.zip .");
        fs::create_directories(big);
        bench::WriteSearchDocument(big + "/big.txt", 100ll << 20, 1000, 20);
        Shell("cd '" + big + "' && bsdtar -a -cf ../big.zip big.txt");
        bench::WriteSearchFolder(files, 1000, 1ll << 20);
        Shell("cd '" + files + "' && bsdtar -a -cf ../files.zip .");
    }
    bench::QuietPlatform platform;

    // Showing first, while the process holds nothing else: its peak is the entry's.
    {
        TForm1 form{platform.Services(), {}};
        form.FormCreate();
        form.DirectoryListBox1.SetDirectory(folder + "/big.zip");
        const auto click = [&] {
            form.FileListBox1.SetItemIndex(-1);
            form.FileListBox1.UserSelect(0);
        };
        ResetPeakResidentBytes();
        const long long before = bench::PeakResidentBytes();
        click();
        const long long peak = bench::PeakResidentBytes();
        const double shown = BestOfThree(click);
        const double reference =
            BestOfThree([&] { Shell("bsdtar -xOf '" + folder + "/big.zip' big.txt > /dev/null"); });
        Row("show a 100 MiB entry", shown, reference, "bsdtar -xOf ARCHIVE ENTRY");
        const double size = static_cast<double>(fs::file_size(big + "/big.txt"));
        std::printf("%-40s %8.2fx the entry's size (%.0f MiB above the start of the click)\n",
                    "peak memory while it is shown", static_cast<double>(peak) / size,
                    static_cast<double>(peak - before) / (1 << 20));
    }
    {
        // The browser keeps the last listing while its archive is unchanged: each of the three
        // runs lists a copy of its own for the first time, and then again.
        std::size_t count = 0;
        double listed = 1e9, again = 1e9;
        for (int copy = 1; copy <= 3; ++copy) {
            const std::string path = folder + "/many-" + std::to_string(copy) + ".zip";
            fs::copy_file(folder + "/many.zip", path, fs::copy_options::overwrite_existing);
            listed = std::min(listed, bench::SecondsOf([&] { count = ReadFileList(path, "*.*").size(); }));
            again = std::min(again, bench::SecondsOf([&] { ReadFileList(path, "*.*"); }));
        }
        const double reference =
            BestOfThree([&] { Shell("bsdtar -tf '" + folder + "/many.zip' > /dev/null"); });
        Row(("list a zip of " + std::to_string(count) + " entries").c_str(), listed, reference,
            "bsdtar -tf");
        std::printf("%-40s %8.3f s\n", "the same listing read again", again);
    }
    {
        TForm1 form{platform.Services(), {}};
        form.FormCreate();
        form.FileListBox1.SetMask("*.*");
        form.DirectoryListBox1.SetDirectory(folder + "/files.zip");
        std::size_t left = 0;
        const double narrowed = BestOfThree([&] {
            form.FileListBox1.Update();
            form.ComboBox1.TakeTextFromUser("ベルモラ");
            form.BitBtn1.Click();
            left = form.FileListBox1.Count();
        });
        const double reference =
            BestOfThree([&] { Shell("bsdtar -xOf '" + folder + "/files.zip' > /dev/null"); });
        Row(("narrow 1,000 entries of 1 MiB (" + std::to_string(left) + " left)").c_str(), narrowed,
            reference, "bsdtar -xOf ARCHIVE");
    }
    return 0;
}
