// Times a copy of a whole large document in the real program on X11 and another program's
// paste of it, against iconv converting the same file (best of three), in the same run:
//   copy      select all (Ctrl+A), then copy (Ctrl+C), each with its repaint;
//   paste     `xclip -o` of the clipboard and of the primary selection, until the last byte
//             (best of three, then once more checked against `iconv -f CP932 -t UTF-8` with
//             its CR LF made LF); with the program's peak memory and the longest that a click
//             waited meanwhile, the window repainting every 50 ms;
//   ends      the close box, the exit command and SIGTERM during a paste, until the process
//             has ended.
// Run it on an X server (xvfb-run -a ...); it needs xclip and iconv.
//   clipboard_copy_bench [path of velmora] [document size in MiB, default 1024] [folder]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"

using namespace velmora;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The real program, started with the probe's steps, read line by line.
class Program {
  public:
    Program(const std::string& velmora, const std::string& document, const std::string& steps) {
        int out[2];
        if (::pipe(out) != 0) std::exit(1);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            std::freopen("/dev/null", "w", stderr);
            ::close(out[0]);
            ::close(out[1]);
            ::setenv("VELMORA_PROBE", steps.c_str(), 1);
            ::execl(velmora.c_str(), velmora.c_str(), document.c_str(),
                    static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(out[1]);
        report_ = ::fdopen(out[0], "r");
    }
    ~Program() {
        if (report_) std::fclose(report_);
    }

    // The rest of the probe's next line about a step that begins with `step` ("probe STEP ...").
    std::string WaitFor(const std::string& step) {
        char line[512];
        const std::string prefix = "probe " + step;
        while (std::fgets(line, sizeof line, report_)) {
            const std::string text(line);
            if (text.rfind(prefix, 0) == 0) return text.substr(text.find(' ', prefix.size()) + 1);
        }
        return "(not reported)\n";
    }
    double PeakBytes() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string key;
        long long kb = 0;
        while (status >> key)
            if (key == "VmHWM:" && status >> kb) break;
        return static_cast<double>(kb) * 1024;
    }
    void Signal(int signal) const { ::kill(pid_, signal); }
    // Whether the process ended with code 0.
    bool WaitForEnd() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

  private:
    pid_t pid_ = 0;
    FILE* report_ = nullptr;
};

// Ctrl+A, then Ctrl+C: the Edit menu's handler runs before each command, as for a shortcut.
const std::string kSelectAll = "menu=Edit1,All1";
const std::string kCopy = "menu=Edit1,Copy2";
const std::string kCopyAll = kSelectAll + ";" + kCopy + ";";

// xclip's paste of a selection into `to`, in the background.
pid_t StartPaste(const std::string& selection, const std::string& to) {
    const pid_t paste = ::fork();
    if (paste == 0) {
        std::freopen(to.c_str(), "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execlp("xclip", "xclip", "-o", "-selection", selection.c_str(),
                 static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    return paste;
}

double Paste(const std::string& selection, const std::string& to) {
    const Clock::time_point start = Clock::now();
    const pid_t paste = StartPaste(selection, to);
    int status = 0;
    ::waitpid(paste, &status, 0);
    return SecondsSince(start);
}

// How the program is ended during a paste: the probe's step after a second of the paste, or a
// signal.
void EndDuringAPaste(const std::string& velmora, const std::string& document,
                     const std::string& pasted, const char* name, const std::string& endStep) {
    Program program(velmora, document,
                    kCopyAll + (endStep.empty() ? "watch=60" : "watch=1;" + endStep));
    program.WaitFor(kCopy);
    const pid_t paste = StartPaste("clipboard", pasted);
    Clock::time_point start;
    if (endStep.empty()) {
        ::usleep(1'000'000);
        start = Clock::now();
        program.Signal(SIGTERM);
    } else {
        program.WaitFor("watch");
        start = Clock::now();
    }
    const bool clean = program.WaitForEnd();
    const double seconds = SecondsSince(start);
    ::kill(paste, SIGKILL);
    ::waitpid(paste, nullptr, 0);
    std::printf("%-44s %8.3fs  exit code %s\n", name, seconds, clean ? "0" : "not 0");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string velmora = argc > 1 ? argv[1] : "./velmora";
    const long long mebibytes = argc > 2 ? std::atoll(argv[2]) : 1024;
    const std::string folder = argc > 3 ? argv[3] : "/tmp";
    // The children start with nothing of this process's output waiting.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "clipboard_copy_bench needs an X server: xvfb-run -a %s\n", argv[0]);
        return 1;
    }
    const std::string document = folder + "/velmora-copy-bench.txt";
    const std::string pasted = folder + "/velmora-copy-bench.pasted";
    const std::string expected = folder + "/velmora-copy-bench.expected";
    bench::WriteJapaneseDocument(document, mebibytes << 20);
    const double fileBytes = static_cast<double>(std::filesystem::file_size(document));
    std::printf("document %.0f MB of Shift-JIS\n", fileBytes / 1e6);

    double iconv = 1e300;
    for (int i = 0; i < 3; ++i)
        iconv = std::min(iconv, bench::SecondsOfCommand("iconv -f CP932 -t UTF-8 " + document));
    std::printf("%-44s %8.3fs\n", "reference: iconv -f CP932 -t UTF-8", iconv);
    if (std::system(
            ("iconv -f CP932 -t UTF-8 " + document + " | tr -d '\\r' > " + expected).c_str()) != 0)
        return 1;

    {
        Program program(velmora, document, kCopyAll + "watch=600");
        std::printf("%-44s %s", "select all (Ctrl+A), with its repaint",
                    program.WaitFor(kSelectAll).c_str());
        std::printf("%-44s %s", "copy (Ctrl+C), with its repaint", program.WaitFor(kCopy).c_str());
        for (const char* selection : {"clipboard", "primary"}) {
            // Timed into nothing, as iconv is; then once more into a file to check it.
            double seconds = 1e300;
            for (int i = 0; i < 3; ++i) seconds = std::min(seconds, Paste(selection, "/dev/null"));
            Paste(selection, pasted);
            const bool exact = std::system(("cmp -s " + expected + " " + pasted).c_str()) == 0;
            std::printf("paste of the %-31s %8.3fs  %5.2fx iconv  %s\n", selection, seconds,
                        seconds / iconv, exact ? "exact" : "DIFFERENT");
        }
        std::printf("%-44s %8.2fx the file's size\n", "the program's peak memory",
                    program.PeakBytes() / fileBytes);
        program.Signal(SIGTERM);
        const std::string watch = program.WaitFor("watch");
        std::printf("%-44s %s", "the window's longest wait meanwhile",
                    watch.substr(watch.find("gap=")).c_str());
        program.WaitForEnd();
    }
    EndDuringAPaste(velmora, document, pasted, "the close box during a paste", "quit");
    EndDuringAPaste(velmora, document, pasted, "the exit command during a paste",
                    "menu=File1,Exit1");
    EndDuringAPaste(velmora, document, pasted, "SIGTERM during a paste", "");
    std::remove(document.c_str());
    std::remove(pasted.c_str());
    std::remove(expected.c_str());
    return 0;
}
