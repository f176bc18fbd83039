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
#include "viewer/cp932.h"

using namespace velmora;

namespace {

// ベルモラ and ヴィクトル: their byte sequences occur nowhere in the filler.
const std::string kFrequentWord = "\x83\x78\x83\x8B\x83\x82\x83\x89";
const std::string kRareWord = "\x83\x94\x83\x42\x83\x4E\x83\x67\x83\x8B";
// 。 ends every line: more hits than the position table holds.
const std::string kLineEnd = "\x81\x42";

// Lines of Japanese-like text: random hiragana, kanji of the first level, katakana, full-width
// punctuation and now and then an ASCII word, each line ended by 。 and CR LF. The bytes spread
// as in real text. Katakana ベ, ヴ and ャ are left out and no kanji ends in 0x83, so the byte
// pairs 83 78 and 83 94 that begin the two words never occur.
class Filler {
public:
    explicit Filler(unsigned seed) : random_(seed) {
        for (auto& line : lines_) line = RandomLine();
    }
    void AppendLine(std::string& out) { out += lines_[random_() % lines_.size()]; }
    unsigned Next() { return static_cast<unsigned>(random_()); }

private:
    std::string RandomLine() {
        std::string line;
        const int characters = 15 + static_cast<int>(random_() % 40);
        for (int c = 0; c < characters; ++c) {
            const unsigned kind = random_() % 100;
            if (kind < 45) {  // hiragana
                line += '\x82';
                line += static_cast<char>(0x9F + random_() % 0x53);
            } else if (kind < 80) {  // kanji
                line += static_cast<char>(0x88 + random_() % 0x10);
                unsigned trail;
                do trail = 0x40 + random_() % 0xBD;
                while (trail == 0x7F || trail == 0x83);
                line += static_cast<char>(trail);
            } else if (kind < 90) {  // katakana
                unsigned trail;
                do trail = 0x40 + random_() % 0x57;
                while (trail == 0x7F || trail == 0x78 || trail == 0x83 || trail == 0x94);
                line += '\x83';
                line += static_cast<char>(trail);
            } else if (kind < 96) {  // 、 or 「」
                static const char* const kMarks[] = {"\x81\x41", "\x81\x75", "\x81\x76"};
                line += kMarks[random_() % 3];
            } else {
                static const char* const kAscii[] = {"OK ", "PC", "2024", "Velmora ", "CD-ROM"};
                line += kAscii[random_() % 5];
            }
        }
        return line + kLineEnd + "\r\n";
    }

    std::mt19937 random_;
    std::vector<std::string> lines_ = std::vector<std::string>(16384);
};

// A document of about `bytes` bytes with `hits` occurrences of the frequent word spread evenly
// and the rare word once in its last line.
void WriteDocument(const std::string& path, long long bytes, long long hits) {
    Filler filler(1);
    std::ofstream out(path, std::ios::binary);
    std::string buffer;
    const long long spacing = bytes / hits;
    long long written = 0, placed = 0, nextHit = spacing / 2;
    while (written + static_cast<long long>(buffer.size()) < bytes - 200) {
        filler.AppendLine(buffer);
        if (placed < hits && written + static_cast<long long>(buffer.size()) >= nextHit) {
            buffer += kFrequentWord + kLineEnd + "\r\n";
            ++placed;
            nextHit += spacing;
        }
        if (buffer.size() >= (1u << 20)) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            written += static_cast<long long>(buffer.size());
            buffer.clear();
        }
    }
    while (placed++ < hits) buffer += kFrequentWord + kLineEnd + "\r\n";
    buffer += "\x8D\xC5\x8C\xE3\x82\xC9" + kRareWord + kLineEnd + "\r\n";  // 最後に
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

// `count` files of `bytes` bytes; every second one holds the frequent word once.
void WriteFolder(const std::string& folder, int count, long long bytes) {
    std::filesystem::create_directories(folder);
    Filler filler(2);
    for (int i = 0; i < count; ++i) {
        std::string text;
        // The word lies wholly within the file's first `bytes` bytes.
        bool wordLeft = i % 2 == 0;
        const long long wordAt = filler.Next() % (bytes - 200);
        while (static_cast<long long>(text.size()) < bytes) {
            if (wordLeft && static_cast<long long>(text.size()) >= wordAt) {
                text += kFrequentWord;
                wordLeft = false;
            }
            filler.AppendLine(text);
        }
        char name[32];
        std::snprintf(name, sizeof name, "/file%04d.txt", i);
        std::ofstream(folder + name, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(bytes));
    }
}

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
    WriteDocument(document, mib << 20, 100000);
    WriteFolder(words, 1000, 1 << 20);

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
                static_cast<long long>(form.RichEdit1.SelStart()),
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
