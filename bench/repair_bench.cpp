// The two repair commands on generated documents, against glibc's iconv on the same files in
// the same run (best of three runs each): an EUC-JP document through EUC1Click against
// `iconv -f EUC-JP -t CP932`, and an ISO-2022-JP document through JIS1Click against
// `iconv -f ISO-2022-JP -t CP932`, a UTF-8 document through UTF1Click against
// `iconv -f UTF-8 -t CP932`, and a UTF-16 document (little-endian with its mark, as Windows
// writes it) through UTF2Click, which reads the file again, against `iconv -f UTF-16 -t CP932`.
// Each command is timed whole (working copy or reading, passes, write-back, heading list) on a
// platform whose pump never finds anything waiting. The peak memory covers opening the document
// and repairing it, per byte of the garbled file and of the result; the result is checked
// against the Shift-JIS text the document was made from. The encoding guess is timed on the
// garbled document as opening it runs it, and its answer checked.
//   repair_bench [document size in MiB, default 100] [folder for the generated files]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/form1.h"
#include "coderepair/encoding_guess.h"
#include "bench_support.h"

using namespace velmora;

namespace {

// Whether the viewer shows exactly the file's bytes; reads the file piece by piece.
bool ShowsFile(const Viewer& viewer, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string_view shown = viewer.Document().Bytes();
    std::string piece(1 << 20, '\0');
    std::size_t at = 0;
    while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())) ||
           file.gcount() > 0) {
        const auto n = static_cast<std::size_t>(file.gcount());
        if (shown.substr(at, n) != std::string_view(piece.data(), n)) return false;
        at += n;
    }
    return at == shown.size();
}

// Starts a new peak: the kernel's high-water mark of resident memory goes back to the current
// resident size.
void ResetPeakResidentBytes() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Run {
    const char* name;
    const char* iconvName;
    bool halfWidthKatakana;
    void (TForm1::*command)();
    coderepair::GuessedEncoding guess;
};

// One document: generated, encoded, then repaired three times. The peak memory is that of the
// first time, when the process holds nothing else.
int Measure(const Run& run, long long mib, const std::string& folder) {
    const std::string sjis = folder + "/velmora-repair-bench.sjis.txt";
    const std::string garbled = folder + "/velmora-repair-bench.txt";
    bench::WriteShiftJisDocument(sjis, mib << 20, run.halfWidthKatakana);
    const std::string encode =
        std::string("iconv -f CP932 -t ") + run.iconvName + " '" + sjis + "' > '" + garbled + "'";
    if (std::system(encode.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", encode.c_str());
        return 1;
    }
    bench::QuietPlatform platform;
    double iconv = 1e9;
    double ours = 1e9;
    long long peak = 0;
    bool exact = true;
    double guess = 1e9;
    bool guessedRight = true;
    for (int attempt = 0; attempt < 3; ++attempt) {
        iconv = std::min(iconv, bench::SecondsOfCommand(std::string("iconv -f ") + run.iconvName +
                                                        " -t CP932 '" + garbled + "'"));
        TForm1 form(platform.Services(), {});
        ResetPeakResidentBytes();
        // Opened as from the file list: the garbled text's headings are listed while it is
        // repaired.
        form.ShowFile(garbled);
        coderepair::GuessedEncoding guessed{};
        guess = std::min(guess, bench::SecondsOf([&] {
            guessed = coderepair::GuessEncoding(form.RichEdit1.Document().Bytes(), form.RichEdit1.LoadedHead());
        }));
        guessedRight = guessedRight && guessed == run.guess;
        ours = std::min(ours, bench::SecondsOf([&] { (form.*run.command)(); }));
        if (attempt == 0) peak = bench::PeakResidentBytes();
        exact = exact && ShowsFile(form.RichEdit1, sjis);
    }
    const auto size = static_cast<double>(std::filesystem::file_size(garbled));
    const auto result = static_cast<double>(std::filesystem::file_size(sjis));
    std::printf("%-12s %7.1fMiB %9.3fs %9.3fs %7.2fx %9.2fx %11.2fx %8s %7.2fms %s\n", run.name, size / (1 << 20),
                ours, iconv, ours / iconv, static_cast<double>(peak) / size, static_cast<double>(peak) / result,
                exact ? "exact" : "WRONG", guess * 1e3, guessedRight ? "right" : "WRONG");
    std::filesystem::remove(sjis);
    std::filesystem::remove(garbled);
    return exact ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const long long mib = argc > 1 ? std::stoll(argv[1]) : 100;
    const std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
    const Run runs[] = {
        {"EUC-JP", "EUC-JP", true, &TForm1::EUC1Click, coderepair::GuessedEncoding::kEucJp},
        {"ISO-2022-JP", "ISO-2022-JP", false, &TForm1::JIS1Click, coderepair::GuessedEncoding::kIso2022Jp},
        {"UTF-8", "UTF-8", true, &TForm1::UTF1Click, coderepair::GuessedEncoding::kUtf8},
        {"UTF-16", "UTF-16", true, &TForm1::UTF2Click, coderepair::GuessedEncoding::kUtf16},
    };
    std::printf("%-12s %10s %10s %10s %8s %10s %12s %8s %9s %s\n", "document", "size", "repair", "iconv",
                "ratio", "peak/size", "peak/result", "result", "guess", "guessed");
    int failures = 0;
    for (const Run& run : runs) {
        std::fflush(stdout);
        // Each document in a process of its own, so that the peak memory is the document's.
        const pid_t child = ::fork();
        if (child == 0) {
            const int result = Measure(run, mib, folder);
            std::fflush(stdout);
            ::_exit(result);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || status != 0) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
