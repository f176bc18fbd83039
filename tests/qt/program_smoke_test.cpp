#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#if defined(__linux__)
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include "support/temp_folder.h"

namespace {

// The program under test: the one just built, or the one that VELMORA_PROGRAM names (an
// installed copy).
QString Program() {
    const char* chosen = std::getenv("VELMORA_PROGRAM");
    return QString::fromLocal8Bit(chosen && *chosen ? chosen : VELMORA_EXECUTABLE);
}

// Whether the process has its own handler for the signal, as its status file tells.
bool CatchesSignal(qint64 pid, int number) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (number - 1)) & 1;
    return false;
}

// Waits until the running program handles the signal itself, so that sending it asks the
// program to end instead of killing it. Gives up after 20 s.
void WaitUntilCatching(const QProcess& program, int number) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (program.state() == QProcess::Running && !CatchesSignal(program.processId(), number) &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

#if defined(__linux__)
// Watches one file: whether something read it and closed it again, and whether anything
// wrote to it.
class FileWatch {
public:
    explicit FileWatch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, path.c_str(), IN_CLOSE_NOWRITE | IN_MODIFY | IN_CLOSE_WRITE);
    }
    ~FileWatch() {
        if (fd_ >= 0) close(fd_);
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Waits up to `milliseconds` for the file to be closed after a read-only opening.
    bool WaitForReading(int milliseconds) {
        pollfd watched{fd_, POLLIN, 0};
        while (!read_ && poll(&watched, 1, milliseconds) > 0) Take();
        return read_;
    }
    bool Written() {
        Take();
        return written_;
    }

private:
    void Take() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->mask & IN_CLOSE_NOWRITE) read_ = true;
                if (event->mask & (IN_MODIFY | IN_CLOSE_WRITE)) written_ = true;
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    int fd_;
    bool read_ = false;
    bool written_ = false;
};
#endif

class ProgramSmokeTest : public ::testing::Test {
protected:
    ProgramSmokeTest() {
        const std::string runtime = folder.path + "/runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime));
        program.setWorkingDirectory(QString::fromStdString(folder.path));
    }

    // Starts the program headless on a Shift-JIS file with these arguments and checks that it
    // reads the file, comes up, never writes the file, and ends cleanly with exit code 0 when
    // asked to, printing nothing on the way. The request is handled once the event loop runs,
    // after the file is shown.
    void ExpectItShows(const std::string& file, const QStringList& arguments) {
        std::ofstream(file, std::ios::binary) << "\x8C\xA9\x8F\x6F\x82\xB5\r\n\r\n\x96\x7B\x95\xB6\r\n";
#if defined(__linux__)
        FileWatch watch(file);
#endif
        program.setProcessEnvironment(environment);
        program.start(Program(), arguments);
        ASSERT_TRUE(program.waitForStarted(10000));
#if defined(__linux__)
        EXPECT_TRUE(watch.WaitForReading(10000)) << "the program did not read the file";
#endif
        WaitUntilCatching(program, SIGTERM);
        ASSERT_EQ(program.state(), QProcess::Running) << "the program ended on its own";

        program.terminate();
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
#if defined(__linux__)
        EXPECT_FALSE(watch.Written());
#endif
        // The headless platform's own notice is the only output allowed.
        QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        errors.remove(QStringLiteral("This plugin does not support propagateSizeHints()\n"));
        EXPECT_EQ(errors.toStdString(), "");
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
    }

    // Runs the program to its end with these arguments; returns its standard output.
    std::string RunToEnd(const QStringList& arguments) {
        program.setProcessEnvironment(environment);
        program.start(Program(), arguments);
        EXPECT_TRUE(program.waitForFinished(20000));
        return program.readAllStandardOutput().toStdString();
    }

    velmora::testing::TempFolder folder;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(ProgramSmokeTest, OpensAFileAndEndsWithExitCodeZero) {
    ExpectItShows(folder.path + "/a.txt", {QString::fromStdString(folder.path + "/a.txt")});
}

// After "--" a file named like an option still opens.
TEST_F(ProgramSmokeTest, ADoubleDashEndsTheOptions) {
    ExpectItShows(folder.path + "/--help.txt", {QStringLiteral("--"), QStringLiteral("--help.txt")});
}

// Help and version need no display: they print to standard output and end with exit code 0.
TEST_F(ProgramSmokeTest, HelpAndVersionPrintAndEndWithoutADisplay) {
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    EXPECT_EQ(RunToEnd({QStringLiteral("--version")}), "Velmora 1.13\n");
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(RunToEnd({QStringLiteral("--help")}).rfind("Usage: ", 0), 0u);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(ProgramSmokeTest, AnUnknownOptionIsAnError) {
    EXPECT_EQ(RunToEnd({QStringLiteral("--no-such-option")}), "");
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_NE(program.readAllStandardError().toStdString().find("no-such-option"),
              std::string::npos);
}

// The usage error comes before the window system is needed; the toolkit's own options, with
// their values, are no error.
TEST_F(ProgramSmokeTest, AnUnknownOptionIsAnErrorWithoutADisplay) {
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QStringList commandLines[] = {
        {QStringLiteral("--bogus")},
        {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-x"),
         QStringLiteral("a.txt")},
        {QStringLiteral("--reverse"), QStringLiteral("-platform=xcb"), QStringLiteral("--bogus")},
    };
    for (const QStringList& arguments : commandLines) {
        EXPECT_EQ(RunToEnd(arguments), "") << arguments.join(' ').toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1) << arguments.join(' ').toStdString();
        EXPECT_NE(program.readAllStandardError().toStdString().find("Unknown option"),
                  std::string::npos);
    }
}

// An interrupt and a hang-up of the terminal end the program as a termination request does.
TEST_F(ProgramSmokeTest, AnInterruptOrAHangUpEndsItWithExitCodeZero) {
    for (const int number : {SIGINT, SIGHUP}) {
        program.setProcessEnvironment(environment);
        program.start(Program(), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        WaitUntilCatching(program, number);
        ::kill(static_cast<pid_t>(program.processId()), number);
        ASSERT_TRUE(program.waitForFinished(20000)) << number;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << number;
        EXPECT_EQ(program.exitCode(), 0) << number;
    }
}

}  // namespace
