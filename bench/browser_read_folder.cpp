// Reading a folder of 100,000 files into the file list with the 35 patterns of the first file
// type, as the window does when it enters such a folder.
//
//   browser_read_folder [file count]

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/filter_table.h"
#include "browser/folder_reading.h"

namespace {

// A mix of names: text types the first file type lists, others it does not, upper and lower
// case, and Japanese names.
std::string NameOf(int i) {
    static const char* const kExtensions[] = {"txt", "TXT", "log", "c",   "htm",
                                              "doc", "png", "jpg", "dat", "md"};
    const char* stem = i % 7 == 0   ? "\xE8\xAD\xB0\xE4\xBA\x8B\xE9\x8C\xB2"
                       : i % 3 == 0 ? "Report"
                                    : "memo";  // 議事録
    char name[64];
    std::snprintf(name, sizeof name, "%s%06d.%s", stem, i, kExtensions[i % 10]);
    return name;
}

double MedianSeconds(std::vector<double> runs) {
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = pattern;
    for (int i = 0; i < count; ++i) {
        const int fd = open((folder + "/" + NameOf(i)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) close(fd);
    }

    const auto time = [&](const char* masks, std::size_t& listed) {
        std::vector<double> runs;
        for (int run = 0; run < 7; ++run) {
            const auto start = std::chrono::steady_clock::now();
            listed = velmora::ReadFileList(folder, masks).size();
            runs.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return MedianSeconds(runs);
    };
    std::size_t listed = 0;
    const double textTypes = time(velmora::FilterTable[0].masks, listed);
    std::printf("%d files, %s (35 patterns): %zu listed, median %.3f s\n", count,
                velmora::FilterTable[0].description, listed, textTypes);
    const double all = time("*.*", listed);
    std::printf("%d files, *.*: %zu listed, median %.3f s\n", count, listed, all);

    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    return 0;
}
