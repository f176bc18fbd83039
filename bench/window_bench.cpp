// Times the real program from outside, against the tools a user would compare it with, each on
// the same file in the same run (best of three):
//   open      `velmora FILE` offscreen, from the start of the process until its first screen is
//             painted with the headings listed: a CR LF document with a heading every 20 lines
//             and the same text with LF breaks, against `wc -l`; with the program's peak memory;
//   click     the same document opened by selecting it in the file list;
//   search    a word with 65,000 hits in that document, from the click until the last hit is
//             listed, against `rg -o -b`;
//   narrowing the same word in a folder of 1,000 files of 1 MiB, against `rg -l`, and a word
//             that none of them holds, against `rg -F -l`;
//   repairs   100 MiB of EUC-JP and of ISO-2022-JP, and 200 MiB of UTF-16 (little-endian with
//             its mark, opened from the command line), from the menu command until the heading
//             list is rebuilt, against iconv;
//   view      with the view in the middle of the document, every change of size, face, pitch
//             and wrap, each followed by PageDown;
//   lists     End, Home, PageDown and a click in the heading list and in a hit list of a
//             million entries, each the first of its kind in the run;
//   patterns  regular expressions with 65,000 hits in a document of the same size, one led by
//             a literal, one that holds one inside, one without, against `rg -a -o -b -e`; a
//             plain word ignoring case against the same word searched plainly; narrowing the
//             folder by a pattern, against `rg -a -l -e`; with the time until the first hit was
//             listed.
// Every figure is from the click or key (press and release) until the window is idle again,
// repainted. The program reports through its VELMORA_PROBE switch; "gap" is the longest that a
// click would have waited while the command ran.
// The program runs offscreen unless QT_QPA_PLATFORM says otherwise. With VELMORA_BENCH_BRIDGE=1
// (a display and an AT-SPI bus needed, QT_QPA_PLATFORM=xcb) the view and list figures are
// taken with Qt's accessibility bridge on beside the same without it.
//   window_bench [path of velmora] [document size in MiB, default 1024]
//                [folder to keep the files in] [core | patterns: only those figures]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "search_documents.h"
#include "viewer/cp932.h"

using namespace velmora;

namespace {

using Clock = std::chrono::steady_clock;

// What one run of the program reported.
struct ProgramRun {
    double secondsToOpen = 0;
    // Per step: the line the probe printed after the step's name.
    std::map<std::string, std::string> steps;
    // The same lines in the order of the steps.
    std::vector<std::string> lines;
    double peakBytes = 0;
};

// Runs `velmora argument` offscreen with the probe's steps, reading its report.
ProgramRun RunProgram(const std::string& velmora, const std::string& argument, const std::string& steps,
                      bool bridge = false) {
    int out[2];
    if (::pipe(out) != 0) std::exit(1);
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        // Qt's notes about the offscreen platform are not the program's report.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 2);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (bridge)
            ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
        else
            ::unsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        ::setenv("VELMORA_PROBE", steps.c_str(), 1);
        ::execl(velmora.c_str(), velmora.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(out[1]);
    ProgramRun run;
    FILE* report = ::fdopen(out[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, report)) {
        std::string text(line);
        if (text.rfind("probe ", 0) != 0) continue;
        text = text.substr(6, text.find_last_not_of('\n') - 5);
        const std::string name = text.substr(0, text.find(' '));
        if (name == "open") run.secondsToOpen = std::chrono::duration<double>(Clock::now() - start).count();
        run.steps[name] = text.substr(std::min(text.size(), name.size() + 1));
        if (name != "open") run.lines.push_back(run.steps[name]);
    }
    std::fclose(report);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "velmora ended with status %d\n", status);
    run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
    return run;
}

double Seconds(const std::string& stepLine) { return std::atof(stepLine.c_str()); }

// The best of three: the reference tool and the program alternate, so both meet the same load.
template <class Work>
double Best(Work work) {
    double best = 1e300;
    for (int i = 0; i < 3; ++i) best = std::min(best, work());
    return best;
}

double BestCommand(const std::string& command) {
    return Best([&] { return bench::SecondsOfCommand(command); });
}

// ripgrep's pattern for exactly these bytes (it takes no other than UTF-8 text with -F).
std::string RipgrepBytes(const std::string& bytes) {
    std::string pattern = "'(?-u)";
    for (unsigned char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        pattern += hex;
    }
    return pattern + "'";
}

void Generate(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

void Row(const char* what, double ours, const char* reference, double theirs, const std::string& extra) {
    std::printf("%-34s %8.3fs   %-24s %8.3fs  %5.2fx  %s\n", what, ours, reference, theirs, ours / theirs,
                extra.c_str());
    std::fflush(stdout);
}

// The steps of the view and list run, each with what the table calls it.
struct TimedStep {
    std::string step;
    const char* what;
};

std::vector<TimedStep> ViewAndListSteps() {
    const std::string pageDown = "key=RichEdit1:PgDown";
    // Opened from the file list, so that a search lists hits in the document.
    std::vector<TimedStep> steps = {{"click=document.txt", "open by a click (set-up)"}, {"middle", "caret to the middle (set-up)"}};
    for (const auto& [item, what] : std::vector<std::pair<std::string, const char*>>{
             {"FSize5", "size 9 -> 36 points"},
             {"FSize1", "size 36 -> 9 points"},
             {"Name21", "face -> Mincho"},
             {"Pitch2", "pitch -> fixed"},
             {"Name11", "face -> Gothic"},
             {"Pitch1", "pitch -> proportional"},
             {"Wrap1", "wrap on"},
             {"Wrap1", "wrap off"},
         }) {
        steps.push_back({"menu=" + item, what});
        steps.push_back({pageDown, "  then PageDown"});
    }
    const auto listSteps = [&](const char* list) {
        steps.push_back({"key=ListBox1:End", list});
        steps.push_back({"key=ListBox1:Home", "  Home"});
        steps.push_back({"key=ListBox1:PgDown", "  PageDown"});
        steps.push_back({"row=ListBox1:3", "  a click on an entry"});
    };
    listSteps("heading list: End");
    steps.push_back({"search=" + cp932::DecodeToUtf8(bench::kLineEnd), "search, a million hits (set-up)"});
    listSteps("hit list of a million: End");
    return steps;
}

// Each step the best of three runs of the program on `argument`, with the bridge off and, when
// asked for, on, the runs alternating.
void BridgeTable(const char* title, const std::string& velmora, const std::string& argument,
                 const std::vector<TimedStep>& steps) {
    const char* asked = std::getenv("VELMORA_BENCH_BRIDGE");
    const bool bridge = asked && std::string(asked) == "1";
    std::string joined;
    for (const TimedStep& step : steps) joined += step.step + ";";
    joined += "quit";
    std::vector<double> off(steps.size(), 1e300), on(steps.size(), 1e300);
    const auto take = [&](std::vector<double>& best, bool withBridge) {
        const ProgramRun run = RunProgram(velmora, argument, joined, withBridge);
        for (std::size_t i = 0; i < steps.size() && i < run.lines.size(); ++i)
            best[i] = std::min(best[i], Seconds(run.lines[i]));
    };
    for (int i = 0; i < 3; ++i) {
        take(off, false);
        if (bridge) take(on, true);
    }
    std::printf("%-36s  bridge off%s\n", title, bridge ? "   bridge on   on/off" : "");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::printf("  %-34s %8.1f ms", steps[i].what, 1000 * off[i]);
        if (bridge) std::printf("   %8.1f ms  %5.2fx", 1000 * on[i], on[i] / off[i]);
        std::printf("\n");
    }
    std::fflush(stdout);
}

// How many lines the command prints.
long long CountLinesOfCommand(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    long long lines = 0;
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        if (c == '\n') ++lines;
    ::pclose(pipe);
    return lines;
}

// The step `name` of a run of the program with these steps: its seconds, and its report line.
double StepSeconds(const std::string& velmora, const std::string& argument,
                   const std::string& steps, const std::string& name, std::string& line) {
    return Best([&] {
        const ProgramRun run = RunProgram(velmora, argument, steps + ";quit");
        const auto found = run.steps.find(name);
        line = found == run.steps.end() ? "(not reported)" : found->second;
        return Seconds(line);
    });
}

void RunPatternFigures(const std::string& velmora, const std::string& folder,
                       const std::string& document, const std::string& files) {
    const std::string open = "click=document.txt;";
    const std::string regex = "menu=Regex1;";
    std::string line;
    for (const char* pattern : {"ftp[a-z]*", "[0-9]{4}-[0-9]{2}", "[fF][tT][pP][sS][a-z]+"}) {
        const double ours = StepSeconds(velmora, folder, open + regex + "search=" + pattern, "search", line);
        const std::string rg = std::string("rg -a -o -b -e '") + pattern + "' '" + document + "'";
        const std::string count = std::to_string(CountLinesOfCommand(rg));
        Row((std::string("regex ") + pattern).c_str(), ours, "rg -a -o -b -e",
            BestCommand(rg + " | wc -l"), line + " rg=" + count);
    }
    std::string plainLine;
    const double plain = StepSeconds(velmora, folder, open + "search=ftpserver", "search", plainLine);
    const double folded =
        StepSeconds(velmora, folder, open + "menu=IgnoreCase1;search=FtpServer", "search", line);
    Row("ignoring case FtpServer", folded, "plain ftpserver", plain, line + " / plain " + plainLine);
    // Half of the files hold the frequent word ベルモラ; ripgrep is given its bytes.
    const std::string word = cp932::DecodeToUtf8(bench::kFrequentWord);
    const std::string ledPattern = word.substr(0, word.size() - 3) + ".";
    double ours = StepSeconds(velmora, files, "search=" + word, "search", line);
    Row("narrowing plain ベルモラ", ours, "rg -a -l",
        BestCommand("rg -a -l " + RipgrepBytes(bench::kFrequentWord) + " '" + files + "' | wc -l"), line);
    ours = StepSeconds(velmora, files, regex + "search=" + ledPattern, "search", line);
    Row("narrowing by regex ベルモ.", ours, "rg -a -l -e",
        BestCommand("rg -a -l -e " + RipgrepBytes(bench::kFrequentWord.substr(0, 6)) + ". '" + files +
                    "' | wc -l"),
        line);
    ours = StepSeconds(velmora, files, regex + "search=[ベヴ]ルモラ", "search", line);
    Row("narrowing by regex [ベヴ]ルモラ", ours, "rg -a -l -e",
        BestCommand("rg -a -l -e '(?-u)(\\x83\\x78|\\x83\\x94)\\x83\\x8B\\x83\\x82\\x83\\x89' '" +
                    files + "' | wc -l"),
        line);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string velmora =
        argc > 1 ? argv[1] : (std::filesystem::path(argv[0]).parent_path() / ".." / "velmora").string();
    const long long mib = argc > 2 ? std::stoll(argv[2]) : 1024;
    // A folder given on the command line keeps the generated files for the next run.
    const bool keep = argc > 3;
    const std::string only = argc > 4 ? argv[4] : "";
    std::string folder = keep ? std::string(argv[3]) : std::filesystem::temp_directory_path().string() + "/velmora-window-bench-XXXXXX";
    if (!keep && !::mkdtemp(folder.data())) return 1;
    // Each document alone in its folder, so that the file list holds only it.
    const std::string crlfFolder = folder + "/crlf";
    const std::string crlf = crlfFolder + "/document.txt";
    const std::string lf = folder + "/lf/document.txt";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(crlfFolder);
    std::filesystem::create_directories(folder + "/lf");
    const std::string files = folder + "/files";
    const std::string sjis = folder + "/repair.sjis";
    const std::string euc = folder + "/euc.txt";
    const std::string jis = folder + "/jis.txt";
    const std::string utf16 = folder + "/utf16.txt";
    const std::string patterns = folder + "/patterns";
    const std::string patternDocument = patterns + "/document.txt";

    if (only != "core" && !std::filesystem::exists(patternDocument)) {
        std::filesystem::create_directories(patterns);
        bench::WriteSearchDocument(patternDocument, mib << 20, 65000 * mib / 1024, 20, "ftpserver 2024-05 ");
        if (!std::filesystem::exists(files)) bench::WriteSearchFolder(files, 1000, 1 << 20);
    }
    if (only == "patterns") {
        RunPatternFigures(velmora, patterns, patternDocument, files);
        if (!keep) std::filesystem::remove_all(folder);
        return 0;
    }
    if (!std::filesystem::exists(utf16)) {
        std::printf("generating in %s\n", folder.c_str());
        bench::WriteSearchDocument(crlf, mib << 20, 65000 * mib / 1024, 20);
        bench::WriteWithoutCr(crlf, lf);
        bench::WriteSearchFolder(files, 1000, 1 << 20);
        bench::WriteShiftJisDocument(sjis, 100 << 20, true);
        Generate("iconv -f CP932 -t EUC-JP '" + sjis + "' > '" + euc + "'");
        bench::WriteShiftJisDocument(sjis, 100 << 20, false);
        Generate("iconv -f CP932 -t ISO-2022-JP '" + sjis + "' > '" + jis + "'");
        // About 200 MiB of UTF-16 from 145 MiB of Shift-JIS.
        bench::WriteShiftJisDocument(sjis, 145 << 20, true);
        Generate("iconv -f CP932 -t UTF-16 '" + sjis + "' > '" + utf16 + "'");
    }
    const std::string word = cp932::DecodeToUtf8(bench::kFrequentWord);

    for (const auto& [path, name] : {std::pair{crlf, "open CR LF"}, std::pair{lf, "open LF"}}) {
        const std::string wc = "wc -l '" + path + "'";
        bench::SecondsOfCommand(wc);  // into the page cache
        double peak = 0;
        const double ours = Best([&] {
            const ProgramRun run = RunProgram(velmora, path, "quit");
            peak = run.peakBytes;
            return run.secondsToOpen;
        });
        const double size = static_cast<double>(std::filesystem::file_size(path));
        Row(name, ours, "wc -l", BestCommand(wc), "peak " + std::to_string(peak / size).substr(0, 4) + " x size");
    }

    const auto step = [&](const std::string& argument, const std::string& steps, const std::string& name,
                          std::string& line) {
        return Best([&] {
            const ProgramRun run = RunProgram(velmora, argument, steps + ";quit");
            const auto found = run.steps.find(name);
            line = found == run.steps.end() ? "(not reported)" : found->second;
            return Seconds(line);
        });
    };
    std::string line;
    double ours = step(crlfFolder, "click=document.txt", "click", line);
    Row("open by a click in the file list", ours, "wc -l", BestCommand("wc -l '" + crlf + "'"), line);
    ours = step(crlfFolder, "click=document.txt;search=" + word, "search", line);
    Row("search, 65,000 hits", ours, "rg -o -b", BestCommand("rg -o -b " + RipgrepBytes(bench::kFrequentWord) + " '" + crlf + "' | wc -l"), line);
    ours = step(files, "search=" + word, "search", line);
    Row("narrowing 1,000 files of 1 MiB", ours, "rg -l", BestCommand("rg -l " + RipgrepBytes(bench::kFrequentWord) + " '" + files + "' | wc -l"), line);
    ours = step(files, "search=" + cp932::DecodeToUtf8(bench::kRareWord), "search", line);
    Row("narrowing, a word none holds", ours, "rg -F -l", BestCommand("(rg -F -l '" + cp932::DecodeToUtf8(bench::kRareWord) + "' '" + files + "' || true)"), line);
    ours = step(euc, "euc", "euc", line);
    Row("EUC-JP repair, 100 MiB", ours, "iconv -f EUC-JP", BestCommand("iconv -f EUC-JP -t CP932 '" + euc + "'"), line);
    ours = step(jis, "jis", "jis", line);
    Row("ISO-2022-JP repair, 100 MiB", ours, "iconv -f ISO-2022-JP", BestCommand("iconv -f ISO-2022-JP -t CP932 '" + jis + "'"), line);
    ours = step(utf16, "utf2", "utf2", line);
    Row("UTF-16 repair, 200 MiB", ours, "iconv -f UTF-16", BestCommand("iconv -f UTF-16 -t CP932 '" + utf16 + "'"), line);

    BridgeTable("view and lists, 1 GiB, key/click to idle", velmora, crlfFolder, ViewAndListSteps());
    BridgeTable("narrowing, 1,000 files of 1 MiB", velmora, files,
                {{"search=" + cp932::DecodeToUtf8(bench::kRareWord), "a word none holds"}});
    if (only != "core") RunPatternFigures(velmora, patterns, patternDocument, files);

    if (!keep) std::filesystem::remove_all(folder);
}
