#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "support/temp_folder.h"

namespace {

// Starts the real program headless with its runtime folder in `folder`.
void StartHeadless(QProcess& program, const velmora::testing::TempFolder& folder,
                   const QStringList& arguments) {
    const std::string runtime = folder.path + "/runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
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

// The real program, started headless on a Shift-JIS file: it comes up, and ends cleanly with
// exit code 0 when asked to, printing nothing on the way. The request is handled once the event
// loop runs, after the file is shown.
TEST(ProgramSmokeTest, OpensAFileAndEndsWithExitCodeZero) {
    velmora::testing::TempFolder folder;
    const std::string file = folder.path + "/a.txt";
    std::ofstream(file, std::ios::binary) << "\x8C\xA9\x8F\x6F\x82\xB5\r\n\r\n\x96\x7B\x95\xB6\r\n";

    QProcess program;
    StartHeadless(program, folder, {QString::fromStdString(file)});
    ASSERT_TRUE(program.waitForStarted(10000));
    WaitUntilCatching(program, SIGTERM);
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended on its own";

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The headless platform's own notice is the only output allowed.
    QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    errors.remove(QStringLiteral("This plugin does not support propagateSizeHints()\n"));
    EXPECT_EQ(errors.toStdString(), "");
}

// An interrupt and a hang-up of the terminal end the program as a termination request does.
TEST(ProgramSmokeTest, AnInterruptOrAHangUpEndsItWithExitCodeZero) {
    for (const int number : {SIGINT, SIGHUP}) {
        velmora::testing::TempFolder folder;
        QProcess program;
        StartHeadless(program, folder, {});
        ASSERT_TRUE(program.waitForStarted(10000));
        WaitUntilCatching(program, number);
        ::kill(static_cast<pid_t>(program.processId()), number);
        ASSERT_TRUE(program.waitForFinished(20000)) << number;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << number;
        EXPECT_EQ(program.exitCode(), 0) << number;
    }
}

}  // namespace
