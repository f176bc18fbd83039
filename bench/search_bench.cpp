// The search command on generated Shift-JIS text, against grep on the same files in the same
// run (best of three runs each):
//   1. a word with 100,000 hits in one document, listed through TForm1, vs `grep -F -o -b`;
//   2. a word with one hit at the document's end vs `grep -F -c`;
//   3. narrowing a folder of 1,000 files of 1 MiB (half of them hold the word once, somewhere)
//      vs `grep -F -l -r`;
//   4. a search that fills the whole position table, and a click on its last hit.
// grep runs with LC_ALL=C and -a, so it reads the text as bytes and prints every match.
//   search_bench [document size in MiB, default 1024] [folder for the generated files]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/form1.h"
#include "bench_support.h"
#include "search_documents.h"
#include "viewer/cp932.h"

using namespace velmora;
using bench::kFrequentWord;
using bench::kLineEnd;
using bench::kRareWord;

namespace {

double Best(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, bench::SecondsOf(work));
    return best;
}

// grep's output goes through a pipe: writing to /dev/null would make it stop at the first match.
double BestCommand(int runs, const std::string& command) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, bench::SecondsOfCommand(command + " | wc -l"));
    return best;
}

// The number of lines that a command prints, to check that grep found what we found.
long long LinesPrinted(const std::string& command) {
    FILE* pipe = ::popen((command + " | wc -l").c_str(), "r");
    long long lines = -1;
    if (pipe && std::fscanf(pipe, "%lld", &lines) != 1) lines = -1;
    if (pipe) ::pclose(pipe);
    return lines;
}

void Report(const char* what, double ours, const std::string& grep, double grepSeconds,
            const std::string& result) {
    std::printf("%-32s %8.3fs   grep %8.3fs  %5.2fx   %s; grep printed %lld lines\n", what, ours,
                grepSeconds, ours / grepSeconds, result.c_str(), LinesPrinted(grep));
}

int Index(const FileListBox& files, const std::string& name) {
    for (std::size_t i = 0; i < files.Count(); ++i)
        if (files.Item(i) == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const long long mib = argc > 1 ? std::stoll(argv[1]) : 1024;
    std::string base = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/velmora-search-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) return 1;
    const std::string folder = pattern;
    const std::string document = folder + "/document.txt";
    const std::string words = folder + "/words";
    std::ofstream(folder + "/frequent.word", std::ios::binary) << kFrequentWord;
    std::ofstream(folder + "/rare.word", std::ios::binary) << kRareWord;

    std::printf("generating a %lld MiB document and 1,000 files of 1 MiB in %s\n", mib,
                folder.c_str());
    bench::WriteSearchDocument(document, mib << 20, 100000);
    bench::WriteSearchFolder(words, 1000, 1 << 20);

    bench::QuietPlatform platform;
    TForm1 form(platform.Services(), {});
    form.FileListBox1.SetDirectory(folder);
    form.FileListBox1.UserSelect(Index(form.FileListBox1, "document.txt"));
    std::printf("document: %lld bytes, loaded\n",
                static_cast<long long>(form.RichEdit1.GetTextLen()));

    const auto search = [&](const std::string& word) {
        form.ComboBox1.TakeTextFromUser(cp932::DecodeToUtf8(word));
        form.BitBtn1Click();
    };
    const std::string grep = "LC_ALL=C grep -a -F ";
    const std::string quoted = "'" + document + "'";
    const std::string grepHits = grep + "-o -b -f '" + folder + "/frequent.word' " + quoted;
    const std::string grepCount = grep + "-c -f '" + folder + "/rare.word' " + quoted;
    const std::string grepFiles = grep + "-l -r -f '" + folder + "/frequent.word' '" + words + "'";
    BestCommand(1, grepCount);  // into the page cache

    double ours = Best(3, [&] { search(kFrequentWord); });
    Report("100,000 hits (grep -F -o -b)", ours, grepHits, BestCommand(3, grepHits),
           std::to_string(form.ListBox1.Count()) + " hits");

    ours = Best(3, [&] { search(kRareWord); });
    Report(
        "one hit at the end (grep -F -c)", ours, grepCount, BestCommand(3, grepCount),
        std::to_string(form.ListBox1.Count()) + " hit at " + std::to_string(form.PositionTable[0]));

    ours = Best(1, [&] { search(kLineEnd); });
    std::printf("%-32s %8.3fs   %zu hits\n", "a full position table", ours, form.ListBox1.Count());
    const int last = static_cast<int>(form.ListBox1.Count()) - 1;
    const double click = Best(3, [&] { form.ListBox1.UserSelect(last); });
    std::printf("%-32s %8.6fs   selection %lld+%lld\n", "click on the last of them", click,
                static_cast<long long>(form.RichEdit1.SelStart().get()),
                static_cast<long long>(form.RichEdit1.SelLength()));

    // Narrowing: no file selected; each run starts from the full list.
    form.FileListBox1.SetDirectory(words);
    BestCommand(1, grepFiles);  // into the page cache
    ours = 1e300;
    for (int run = 0; run < 3; ++run) {
        form.FileListBox1.Update();
        ours = std::min(ours, bench::SecondsOf([&] { search(kFrequentWord); }));
    }
    Report("narrowing 1,000 files (-l -r)", ours, grepFiles, BestCommand(3, grepFiles),
           std::to_string(form.FileListBox1.Count()) + " files kept");

    std::filesystem::remove_all(folder);
}
