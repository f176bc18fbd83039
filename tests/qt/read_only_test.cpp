#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// What a run may never do to the folder of the files it shows.
constexpr std::uint32_t kWrites = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                                  IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

struct timespec ModificationTime(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mtim;
}

// The real program, driven through its window by a command script: it opens a file, lists its
// headings, narrows the file list and searches, runs both repairs, selects all and copies,
// goes through the View commands, and exits. The shown folder sees reads only: no file is
// written, created, deleted or has its attributes changed, and the file keeps its bytes and
// its modification time.
TEST(ReadOnlyTest, AWholeSessionWritesNothingInTheShownFolder) {
    velmora::testing::TempFolder shown;
    velmora::testing::TempFolder work;
    // EUC-JP text with headings, so that the repair changes it, and a second file to narrow to.
    const std::string bytes = "\xB8\xAB\xBD\xD0\xA4\xB7\r\n\r\n\xCB\xDC\xCA\xB8\r\nabc\r\n";
    const std::string file = shown.Write("a.txt", bytes);
    shown.Write("b.txt", "abc\r\n");
    const struct timespec modified = ModificationTime(file);

    const std::string script = work.Write("commands", R"(search abc
file a.txt
search abc
list 0
menu Edit1 EUC1
menu Edit1 JIS1
menu Edit1 All1
menu Edit1 Copy2
menu View1 Wrap1
menu View1 Pitch2
menu View1 Name21
menu View1 FSize5
list 1
menu File1 Exit1
)");
    const std::string runtime = work.path + "/runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);

    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, shown.path.c_str(), kWrites), 0);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime));
    environment.insert(QStringLiteral("VELMORA_COMMAND_SCRIPT"), QString::fromStdString(script));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(work.path));
    program.start(QStringLiteral(VELMORA_EXECUTABLE), {QString::fromStdString(file)});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The script's last command ends the program.
    ASSERT_TRUE(program.waitForFinished(60000)) << "the script did not run to its exit command";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    errors.remove(QStringLiteral("This plugin does not support propagateSizeHints()\n"));
    EXPECT_EQ(errors.toStdString(), "") << "every command of the script found its widget";

    std::vector<std::string> events;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            events.push_back(std::to_string(event->mask) + " " +
                             (event->len ? event->name : "(the folder)"));
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_EQ(Read(file), bytes);
    const struct timespec after = ModificationTime(file);
    EXPECT_EQ(after.tv_sec, modified.tv_sec);
    EXPECT_EQ(after.tv_nsec, modified.tv_nsec);
}

}  // namespace
