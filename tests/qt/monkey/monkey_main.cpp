// The monkey: the program's own window on Qt's offscreen platform, driven in-process by a
// seeded random person (keys, clicks, drags of the splitter bars, the menus, the lists, the
// search, resizes, the close box), many of whose steps arrive inside the pumps of the long
// operations. After each step it checks what must always hold; at the end, that no file of its
// folder changed. A failure prints the seed and the steps, so that the run can be repeated.
//
//   velmora_monkey [--seed N] [--steps N] [--seconds S]   the steps of a seed (a fresh seed
//                                                         when none is given), 200 unless told
//   velmora_monkey --replay FILE                           the steps in FILE, one per line
// Further options: --big-mb N (the large file's size, 20), --step-limit S (how long one step
// may take before the window counts as hung, 600), --print-steps (the steps after the summary),
// --trace (the same, with the window's state after each step).
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/qt/view/font_substitutes.h"
#include "platform/qt/view/text_view_accessible.h"
#include "qt/monkey/catalogue.h"
#include "qt/monkey/generator.h"
#include "qt/monkey/session.h"
#include "qt/monkey/write_watch.h"

namespace velmora::monkey {
namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::uint64_t seed = 0;
    bool seedGiven = false;
    long steps = 200;
    bool stepsGiven = false;
    double seconds = 0;  // 0: no time limit
    std::string replay;
    std::uint64_t bigMb = 20;
    int stepLimitSeconds = 600;
    bool printSteps = false;
    bool trace = false;
};

[[noreturn]] void Usage(const char* problem) {
    std::fprintf(stderr, "velmora_monkey: %s\n", problem);
    std::exit(2);
}

Options Parse(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        if (name == QLatin1String("--print-steps") || name == QLatin1String("--trace")) {
            options.printSteps = true;
            options.trace = options.trace || name == QLatin1String("--trace");
            continue;
        }
        if (i + 1 >= arguments.size()) Usage("every option takes a value");
        const QString value = arguments[++i];
        bool ok = true;
        if (name == QLatin1String("--seed")) {
            options.seed = value.toULongLong(&ok);
            options.seedGiven = true;
        } else if (name == QLatin1String("--steps")) {
            options.steps = value.toLong(&ok);
            options.stepsGiven = true;
        } else if (name == QLatin1String("--seconds")) {
            options.seconds = value.toDouble(&ok);
        } else if (name == QLatin1String("--replay")) {
            options.replay = value.toStdString();
        } else if (name == QLatin1String("--big-mb")) {
            options.bigMb = value.toULongLong(&ok);
        } else if (name == QLatin1String("--step-limit")) {
            options.stepLimitSeconds = value.toInt(&ok);
        } else {
            Usage("unknown option");
        }
        if (!ok) Usage("an option's value is not a number");
    }
    if (!options.seedGiven) options.seed = std::random_device()();
    // A time limit alone takes as many steps as fit.
    if (options.seconds > 0 && !options.stepsGiven) options.steps = -1;
    return options;
}

std::vector<Step> ReadReplay(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) Usage("cannot read the replay file");
    std::vector<Step> steps;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (std::optional<Step> step = ParseStep(line.toStdString())) steps.push_back(*step);
    }
    return steps;
}

// What a dying process reports: the seed and the steps so far, or, once the run's objects are
// gone (a leak found at the process's end), the run's seed and step count. Under the sanitizers
// it also removes the test folder, as the normal end does. A signal handler may only write.
struct DyingReport {
    const RunLog* log = nullptr;
    const TestFolder* folder = nullptr;
    std::uint64_t seed = 0;
    bool replaying = false;
    // The run's steps once it has ended, or -1 while it runs.
    std::atomic<long> stepsOfEndedRun{-1};
    std::atomic<bool> reported{false};
};
DyingReport gDying;

void WriteText(const char* text) {
    [[maybe_unused]] const ssize_t ignored = ::write(2, text, std::strlen(text));
}

void WriteNumber(std::uint64_t number) {
    char digits[24];
    char* at = digits + sizeof digits;
    *--at = '\0';
    do {
        *--at = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    WriteText(at);
}

void WriteDyingReport() {
    if (gDying.reported.exchange(true)) return;
    const long ended = gDying.stepsOfEndedRun.load();
    if (!gDying.log && ended < 0) return;
    const std::uint64_t steps = ended >= 0 ? static_cast<std::uint64_t>(ended)
                                           : static_cast<std::uint64_t>(gDying.log->Steps());
    WriteText("\nmonkey: FAILED after step ");
    WriteNumber(steps);
    if (!gDying.replaying) {
        WriteText(" (seed ");
        WriteNumber(gDying.seed);
        WriteText(")");
    }
    if (ended >= 0) {
        WriteText(": the process dies after the run ended (the report above says why)\n");
        if (!gDying.replaying) {
            WriteText(
                "monkey: a shorter run of the same steps tells whether it began within them: "
                "velmora_monkey --seed ");
            WriteNumber(gDying.seed);
            WriteText(" --steps N, for an N below ");
            WriteNumber(steps);
            WriteText("\n");
        }
        return;
    }
    WriteText(": the process dies; the steps so far:\n--- steps\n");
    gDying.log->WriteToStandardErrorNow();
    WriteText("--- end\n");
}

[[maybe_unused]] void OnSanitizerDeath() {
    WriteDyingReport();
    if (gDying.folder) gDying.folder->Remove();
}

void OnFatalSignal(int number) {
    WriteDyingReport();
    std::signal(number, SIG_DFL);
    std::raise(number);
}

// Reports a death from the start of the run on; once the run has ended, from its seed and step
// count, without touching its log or folder, which are gone by then.
class DeathWatch {
  public:
    DeathWatch(const RunLog& log, const TestFolder& folder, std::uint64_t seed, bool replaying)
        : log_(log) {
        gDying.seed = seed;
        gDying.replaying = replaying;
        gDying.folder = &folder;
        gDying.log = &log;
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(OnSanitizerDeath);
#endif
        for (int number : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            std::signal(number, OnFatalSignal);
    }
    ~DeathWatch() {
        gDying.stepsOfEndedRun = log_.Steps();
        gDying.log = nullptr;
        gDying.folder = nullptr;
    }
    DeathWatch(const DeathWatch&) = delete;
    DeathWatch& operator=(const DeathWatch&) = delete;

  private:
    const RunLog& log_;
};

// Ends the process when one step takes longer than the limit: the window hangs.
class Watchdog {
  public:
    Watchdog(const RunLog& log, const TestFolder& folder, int limitSeconds, std::uint64_t seed)
        : thread_([this, &log, &folder, limitSeconds, seed] {
              while (!stop_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(200));
                  const auto since = Clock::now().time_since_epoch().count() - lastStep_.load();
                  if (since < std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::seconds(limitSeconds))
                                  .count())
                      continue;
                  std::fprintf(stderr,
                               "monkey: FAILED (seed %llu): no answer for %d s at step %d, the "
                               "window hangs\n"
                               "--- steps\n%s--- end\n",
                               static_cast<unsigned long long>(seed), limitSeconds, log.Steps(),
                               log.Text().c_str());
                  folder.Remove();
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        stop_ = true;
        thread_.join();
    }
    void StepTaken() { lastStep_ = Clock::now().time_since_epoch().count(); }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<Clock::rep> lastStep_{Clock::now().time_since_epoch().count()};
    std::thread thread_;
};

// The command line of the window's life number `life`: none at first, then, in turn, a file
// and a folder of the test folder, as the program may be started with one.
std::vector<std::string> ArgumentsOfLife(int life, const TestFolder& folder) {
    if (life == 0) return {};
    const std::vector<std::string> files = folder.Files();
    if (life % 2 == 1) return {files[static_cast<std::size_t>(life / 2) % files.size()]};
    return {folder.Folders()[static_cast<std::size_t>(life / 2) % folder.Folders().size()]};
}

void PrintFailure(const Options& options, const std::string& failure, const RunLog& log,
                  bool replaying) {
    std::fprintf(stderr, "monkey: FAILED after step %d%s:\n%s", log.Steps(),
                 replaying ? "" : (" (seed " + std::to_string(options.seed) + ")").c_str(),
                 failure.c_str());
    if (!replaying)
        std::fprintf(stderr,
                     "monkey: the same steps again: velmora_monkey --seed %llu --steps %d\n",
                     static_cast<unsigned long long>(options.seed), log.Steps());
    std::fprintf(stderr,
                 "monkey: or save the steps below in a file and run velmora_monkey --replay FILE\n"
                 "--- steps\n%s--- end\n",
                 log.Text().c_str());
}

// Memory that the run leaked, looked for while its seed and steps can still be reported with
// it, and once the toolkit has ended: until then, what the font configuration holds for the
// toolkit looks lost.
std::string Leaks() {
#if defined(__SANITIZE_ADDRESS__)
    if (__lsan_do_recoverable_leak_check() != 0)
        return "LeakSanitizer found memory that the run leaked (its report stands above)\n";
#endif
    return {};
}

void PrintSummary(const RunLog& log, double seconds) {
    std::printf("monkey: %d steps in %.1f s over %d lives of the window\n", log.Steps(), seconds,
                log.sessions);
    std::printf("monkey: queued steps arrived in:");
    for (const auto& [where, count] : log.landings) std::printf(" %s %d,", where.c_str(), count);
    std::printf(
        "\nmonkey: %zu message boxes, %zu files given to the launcher, %zu calculator starts, "
        "%zu modal windows closed\n",
        log.boxes.size(), log.opened.size(), log.started.size(), log.modals.size());
    std::printf(
        "monkey: compared with the text: %zu heading lists, %zu hit lists, %zu lists of pattern "
        "matches, %zu selections of a hit\n",
        log.headingLists, log.hitLists, log.patternLists, log.hitSelections);
    for (const std::string& modal : log.modals)
        std::printf("monkey: modal window: %s\n", modal.c_str());
}

// `endToolkit` ends the application object once the window's last life is over.
int Run(const Options& options, const std::function<void()>& endToolkit) {
    const bool replaying = !options.replay.empty();
    std::vector<Step> replay = replaying ? ReadReplay(options.replay) : std::vector<Step>();
    const TestFolder folder(options.bigMb * 1024 * 1024);
    if (replaying)
        std::printf("monkey: replaying %zu steps of %s\n", replay.size(), options.replay.c_str());
    else
        std::printf("monkey: seed %llu, %s\n", static_cast<unsigned long long>(options.seed),
                    options.steps < 0 ? ("for " + std::to_string(options.seconds) + " s").c_str()
                                      : (std::to_string(options.steps) + " steps").c_str());
    std::fflush(stdout);

    WriteWatch watch(folder);
    RunLog log;
    log.traceState = options.trace;
    const DeathWatch deathWatch(log, folder, options.seed, replaying);
    Watchdog watchdog(log, folder, options.stepLimitSeconds, options.seed);
    const auto start = Clock::now();
    std::optional<Generator> generator;
    std::size_t replayed = 0;
    const auto next = [&]() -> std::optional<Step> {
        watchdog.StepTaken();
        if (options.seconds > 0 &&
            Clock::now() - start > std::chrono::duration<double>(options.seconds))
            return std::nullopt;
        if (replaying)
            return replayed < replay.size() ? std::optional<Step>(replay[replayed++])
                                            : std::nullopt;
        if (options.steps >= 0 && log.Steps() >= options.steps) return std::nullopt;
        return generator->Next();
    };

    bool more = true;
    for (int life = 0; more; ++life) {
        std::optional<Session> session(std::in_place, folder, watch, ArgumentsOfLife(life, folder),
                                       log);
        if (!generator) {
            std::vector<std::string> names;
            for (const std::string& path : folder.Files())
                names.push_back(path.substr(path.rfind('/') + 1));
            const Catalogue catalogue = Discover(session->Window(), names);
            std::printf("%s", Describe(catalogue).c_str());
            generator.emplace(options.seed, catalogue);
        }
        if (life > 0) log.AddNote("the window's life " + std::to_string(life) + " begins");
        bool stepsLeft = false;
        session->Run([&] {
            std::optional<Step> step = next();
            stepsLeft = step.has_value();
            return step;
        });
        std::string failure = session->Failure();
        session.reset();
        // What the window's ending wrote, or still holds open, is its last step's doing.
        if (failure.empty()) failure = watch.Writes() + watch.HeldForWriting();
        if (!failure.empty()) {
            PrintFailure(options, failure, log, replaying);
            return 1;
        }
        more = stepsLeft;
    }
    if (const std::string changes = folder.Changes(true); !changes.empty()) {
        PrintFailure(options, changes, log, replaying);
        return 1;
    }
    PrintSummary(log, std::chrono::duration<double>(Clock::now() - start).count());
    if (options.printSteps) std::printf("--- steps\n%s--- end\n", log.Text().c_str());
    endToolkit();
    if (const std::string leaks = Leaks(); !leaks.empty()) {
        PrintFailure(options, leaks, log, replaying);
        // The leak is reported; the check at the process's end would report it once more.
        folder.Remove();
        std::fflush(nullptr);
        std::_Exit(1);
    }
    return 0;
}

// The offscreen platform's notices of what it cannot do (grab the keyboard for a popup, raise a
// window), and QTest's notice of a key that nobody took, say nothing about the program.
void DropPlatformNotices(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message == QLatin1String("Keyboard event not accepted by receiving widget"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace
}  // namespace velmora::monkey

int main(int argc, char** argv) {
    // Each line reaches the log at once: a sanitizer that ends the process leaves no buffer to
    // flush, and the catalogue and the summary must stand before its report.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(velmora::monkey::DropPlatformNotices);
    std::optional<QApplication> application(std::in_place, argc, argv);
    velmora::qt::RegisterFontSubstitutes();
    velmora::qt::InstallTextViewAccessibility();
    return velmora::monkey::Run(velmora::monkey::Parse(QCoreApplication::arguments()),
                                [&] { application.reset(); });
}
