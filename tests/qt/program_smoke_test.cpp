#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace {

// The real program, started headless on a Shift-JIS file: it comes up, stays up, and ends
// cleanly with exit code 0 when asked to, printing nothing on the way.
TEST(ProgramSmokeTest, OpensAFileAndEndsWithExitCodeZero) {
    velmora::testing::TempFolder folder;
    const std::string file = folder.path + "/a.txt";
    std::ofstream(file, std::ios::binary) << "\x8C\xA9\x8F\x6F\x82\xB5\r\n\r\n\x96\x7B\x95\xB6\r\n";
    const std::string runtime = folder.path + "/runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELMORA_EXECUTABLE), {QString::fromStdString(file)});
    ASSERT_TRUE(program.waitForStarted(10000));
    EXPECT_FALSE(program.waitForFinished(1500)) << "the program ended on its own";

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The headless platform's own notice is the only output allowed.
    QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    errors.remove(QStringLiteral("This plugin does not support propagateSizeHints()\n"));
    EXPECT_EQ(errors.toStdString(), "");
}

}  // namespace
