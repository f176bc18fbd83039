/*
 * Tests the watching of files and folders at two levels. The first fixture makes real changes on
 * disk, counts what QtFileWatcher reports and waits for it in the event loop. The second runs the
 * whole form and window, where the platform's watcher reports when the test tells it to, so a
 * change is made on disk first and then reported. Both work in a temporary folder, and the file
 * must exist before it is watched or listed.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/form1.h"
#include "platform/qt/application/qt_application.h"
#include "platform/qt/application/qt_file_watcher.h"
#include "platform/qt/view/text_view.h"
#include "qt/window_test.h"
#include "support/form_queries.h"
#include "support/temp_folder.h"

namespace velmora::qt {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// caller goes on. Binary mode keeps "\r\n" as it is on Windows too.
void Append(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// The system's notifications through the toolkit's watcher.
class QtFileWatcherTest : public ::testing::Test {
  protected:
    QtFileWatcherTest() {
        path = folder.Write("log.txt", "first\r\n");
        watcher.OnFileChanged = [this] { ++fileReports; };
        watcher.OnFolderChanged = [this] { ++folderReports; };
    }

    testing::TempFolder folder;
    // The watcher is built from app, so app has to be declared before it and is destroyed after
    // it.
    QtApplication app;
    QtFileWatcher watcher{app};
    std::string path;
    int fileReports = 0;
    int folderReports = 0;
};

TEST_F(QtFileWatcherTest, ReportsAnAppendARenameOverAndADeletionOfTheFile) {
    watcher.WatchFile(path);
    Append(path, "more\r\n");
    // One change may bring several notifications, so the wait asks for at least one report and not
    // for an exact count.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileReports > 0; }, 2000));

    // The path names another file after the rename: watched anew, it is reported again.
    watcher.WatchFile(path);
    // Zeroed so that reports already counted do not satisfy the next wait.
    fileReports = 0;
    folder.Write("log.tmp", "new\r\n");
    fs::rename(folder.path + "/log.tmp", path);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileReports > 0; }, 2000));
    watcher.WatchFile(path);
    fileReports = 0;
    Append(path, "again\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileReports > 0; }, 2000));

    watcher.WatchFile(path);
    fileReports = 0;
    fs::remove(path);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileReports > 0; }, 2000));
}

TEST_F(QtFileWatcherTest, GathersAFolderChurnedFileByFileIntoFewReports) {
    watcher.WatchFolder(folder.path);
    for (int i = 0; i < 300; ++i) folder.Write("f" + std::to_string(i) + ".txt", "x");
    // Together with the 300 writes this makes 450 changes, of which at most 3 reports may come.
    for (int i = 0; i < 300; i += 2) fs::remove(folder.path + "/f" + std::to_string(i) + ".txt");
    EXPECT_TRUE(QTest::qWaitFor([&] { return folderReports > 0; }, 2000));
    // Gives late reports time to arrive before the upper limit is checked.
    QTest::qWait(300);
    EXPECT_LE(folderReports, 3);
    EXPECT_EQ(fileReports, 0);
}

TEST_F(QtFileWatcherTest, AReportWaitsWhileAHandlerRuns) {
    watcher.WatchFile(path);
    app.EnterHandler();
    Append(path, "more\r\n");
    // The events are pumped for 200 ms, so a count of zero means that the report is held back
    // while the handler is marked as running.
    QTest::qWait(200);
    EXPECT_EQ(fileReports, 0);
    app.LeaveHandler();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileReports > 0; }, 2000));
}

TEST_F(QtFileWatcherTest, ANotWatchedFileIsNotReported) {
    watcher.WatchFile(path);
    // An empty path ends the watch on the file.
    watcher.WatchFile({});
    Append(path, "more\r\n");
    QTest::qWait(200);
    EXPECT_EQ(fileReports, 0);
}

// Following in the window: the view stays at the end while it was there, and stays where the
// user scrolled to otherwise, while the text grows all the same.
class FollowInTheWindow : public WindowTest {
  protected:
    FollowInTheWindow() {
        // The file is written before the directory is set, so that the list holds it; selecting it
        // loads it, and the click on Follow1 then turns following on.
        path = folder.Write("log.txt", Lines(500));
        form.FormCreate();
        Show();
        form.FileListBox1.SetDirectory(folder.path);
        form.FileListBox1.UserSelect(testing::IndexOfFile(form.FileListBox1, "log.txt"));
        form.Follow1->Click();
        view = window->findChild<TextView*>(QStringLiteral("RichEdit1"));
    }
    // Plays a growing file: the bytes reach the disk first, then the report makes the form read
    // them, and the pump lets the widgets catch up.
    void Grow(const std::string& bytes) {
        Append(path, bytes);
        platform.watcher.ReportFile();
        QCoreApplication::processEvents();
    }

    testing::TempFolder folder;
    std::string path;
    TextView* view = nullptr;
};

TEST_F(FollowInTheWindow, ScrolledUpTheViewStaysWhereItIsWhileTheTextGrows) {
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(form.RichEdit1.EndInSight());
    form.RichEdit1.ShowLineOnTop(LineIndex(100));
    Grow("added\r\n");
    // The 7 is the length of "added\r\n" in bytes.
    EXPECT_EQ(form.RichEdit1.GetTextLen(), static_cast<std::int64_t>(Lines(500).size() + 7));
    EXPECT_EQ(form.RichEdit1.TopLine(), LineIndex(100));
    EXPECT_FALSE(form.RichEdit1.EndInSight());
}

TEST_F(FollowInTheWindow, AtTheEndTheViewFollowsTheGrowth) {
    ASSERT_NE(view, nullptr);
    form.RichEdit1.ShowEnd();
    ASSERT_TRUE(form.RichEdit1.EndInSight());
    const LineIndex top = form.RichEdit1.TopLine();
    Grow(Lines(50));
    EXPECT_TRUE(form.RichEdit1.EndInSight());
    // Fifty lines came in below, so the top line moves down by exactly fifty.
    EXPECT_EQ(form.RichEdit1.TopLine(), top + 50);
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
}

TEST_F(FollowInTheWindow, AGrowthPastTheRoomBehindTheTextIsPaintedFromItsNewPlace) {
    form.RichEdit1.ShowEnd();
    // 1,188,890 bytes for each growth. Painting after each one makes the view read the text from
    // wherever it then lies.
    const std::string more = Lines(100000);
    for (int i = 0; i < 3; ++i) {
        Grow(more);
        view->viewport()->repaint();
    }
    EXPECT_EQ(form.RichEdit1.GetTextLen(),
              static_cast<std::int64_t>(Lines(500).size() + 3 * more.size()));
    EXPECT_TRUE(form.RichEdit1.EndInSight());
}

TEST_F(FollowInTheWindow, TheFileListKeepsItsScrollAndSelectionWhenTheFolderChanges) {
    // Counting from 1000 keeps the names equally long, so their alphabetical order is also the
    // order of their numbers.
    for (int i = 0; i < 500; ++i) folder.Write("f" + std::to_string(1000 + i) + ".txt", "x");
    platform.watcher.ReportFolder();
    form.FileListBox1.UserSelect(testing::IndexOfFile(form.FileListBox1, "f1300.txt"));
    QCoreApplication::processEvents();
    auto* files = window->findChild<QAbstractItemView*>(QStringLiteral("FileListBox1"));
    ASSERT_NE(files, nullptr);
    const int scrolled = files->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    // One file comes in ahead and the last one goes, so the count stays the same while f1300.txt
    // moves down one row. The selection must follow the name, not the row.
    folder.Write("a.txt", "a new first entry");
    fs::remove(folder.path + "/f1499.txt");
    platform.watcher.ReportFolder();
    QCoreApplication::processEvents();
    EXPECT_EQ(files->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(files->currentIndex().row(), testing::IndexOfFile(form.FileListBox1, "f1300.txt"));
    EXPECT_EQ(form.FileListBox1.FileName(), testing::Join(folder.path, "f1300.txt"));
}

}  // namespace
}  // namespace velmora::qt
