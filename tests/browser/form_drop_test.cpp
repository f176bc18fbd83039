/*
 * Drops files and folders on the window and checks that the browser and viewer end up where a
 * click would have taken them, or stay untouched when the drop is refused. Each drop enters
 * through Form1.UserDrop inside the fake platform's Dispatch, so a failure shows up as a message
 * box. The first item alone decides the outcome: a file is opened, a folder is browsed to, and an
 * item without a local path makes the whole drop a no-op. The last test posts a drop into the
 * middle of a running command, where it must win over that command's own result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/form1.h"
#include "browser/folder_reading.h"
#include "browser_test_support.h"
#include "support/fake_platform.h"
#include "support/form_queries.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"
#include "viewer/no_file_text.h"

namespace velmora {
namespace {

using platform::DroppedItem;
using testing::EntriesOf;
using testing::IndexOfFile;

// The window with its browser on the first of two folders that stand in for two drives, and
// a file of the first shown.
class FileDropTest : public ::testing::Test {
  protected:
    void SetUp() override {
        one = folder.MakeFolder("one");
        two = folder.MakeFolder("two");
        Write("one/a.txt", "A\r\n\r\nB\r\n");
        Write("one/Makefile", "all:\r\n");
        Write("two/c.txt", "C\r\n\r\nD\r\n");
        folder.MakeFolder("two/sub");
        form.FormCreate();
        form.DriveComboBox1.SetDrives({{"/", "/"}, {one, "one"}, {two, "two"}});
        form.DirectoryListBox1.SetDirectory(one);
        // A real click, unlike setting the index, opens the file, so text, caption and headings
        // "A" and "B" are those of a.txt.
        form.FileListBox1.UserSelect(IndexOfFile(form.FileListBox1, "a.txt"));
        ASSERT_EQ(form.RichEdit1.Text(), "A\r\n\r\nB\r\n");
        // Cleared after the folder change and the click, so that a 1 seen later comes from the
        // drop under test.
        form.AbortFlag = 0;
    }
    std::string Write(const std::string& relative, const std::string& bytes) {
        // Binary mode keeps "\r\n" as given, where text mode on Windows would write "\r\r\n". The
        // stream is a temporary, so the file is closed before its path is returned.
        std::ofstream(folder.PathOf(relative), std::ios::binary) << bytes;
        return folder.PathOf(relative);
    }
    // The user drops these local paths on the window, through the framework's report.
    void Drop(const std::vector<std::string>& paths) {
        std::vector<DroppedItem> items;
        for (const std::string& path : paths) items.push_back({path});
        Drop(items);
    }
    void Drop(const std::vector<DroppedItem>& items) {
        fake.Dispatch([&] { form.Form1.UserDrop(items); });
    }
    // Covers the viewer, the caption, the headings, the folder and the selection together, so a
    // refused drop that changed just one of them is still noticed.
    void ExpectTheFirstFileStillShown() const {
        EXPECT_EQ(form.RichEdit1.Text(), "A\r\n\r\nB\r\n");
        EXPECT_EQ(form.Form1.Caption(), "a.txt - Velmora ver.1.13");
        EXPECT_EQ(EntriesOf(form.ListBox1), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(form.DirectoryListBox1.Directory(), one);
        EXPECT_EQ(form.FileListBox1.ItemIndex(), IndexOfFile(form.FileListBox1, "a.txt"));
    }

    testing::BrowserFolder folder;
    std::string one, two;
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
};

TEST_F(FileDropTest, AFileOpensAsAClickOnItInItsFolderWould) {
    if (const auto reason = testing::WhyFoldersCannotBeDrives()) GTEST_SKIP() << *reason;
    Drop({testing::Join(two, "c.txt")});
    EXPECT_EQ(form.DriveComboBox1.GetDrive(), two);
    EXPECT_EQ(form.DirectoryListBox1.Directory(), two);
    EXPECT_EQ(form.FileListBox1.Directory(), two);
    EXPECT_EQ(form.FileListBox1.FileName(), testing::Join(two, "c.txt"));
    EXPECT_EQ(CurrentDirectory(), two);
    EXPECT_EQ(form.RichEdit1.Text(), "C\r\n\r\nD\r\n");
    EXPECT_EQ(form.Form1.Caption(), "c.txt - Velmora ver.1.13");
    EXPECT_EQ(EntriesOf(form.ListBox1), (std::vector<std::string>{"C", "D"}));
    EXPECT_EQ(form.AbortFlag, 1);
    EXPECT_TRUE(fake.messageBox.shown.empty());
    // The viewer takes the keys from a drop; a click in the file list leaves them there.
    EXPECT_EQ(form.RichEdit1.FocusRequests(), 1u);
    form.FileListBox1.UserSelect(IndexOfFile(form.FileListBox1, "c.txt"));
    EXPECT_EQ(form.RichEdit1.FocusRequests(), 1u);
}

TEST_F(FileDropTest, AFileTheTypeFilterHidesOpensWithNothingSelected) {
    Drop({testing::Join(one, "Makefile")});
    // Makefile does not pass the first file type's masks and has no entry to select; the viewer
    // must therefore open the dropped path itself, not the list's selection.
    EXPECT_EQ(form.FileListBox1.ItemIndex(), -1);
    EXPECT_EQ(form.RichEdit1.Text(), "all:\r\n");
    EXPECT_EQ(form.Form1.Caption(), "Makefile - Velmora ver.1.13");
}

TEST_F(FileDropTest, AFolderMovesTheBrowserThereWithNoFileShown) {
    if (const auto reason = testing::WhyFoldersCannotBeDrives()) GTEST_SKIP() << *reason;
    // The folder already shown as well as another one on another drive.
    for (const std::string& dropped : {one, testing::Join(two, "sub")}) {
        // Reset for each round; otherwise the first drop's 1 would satisfy the check after the
        // second.
        form.AbortFlag = 0;
        Drop({dropped});
        EXPECT_EQ(form.DirectoryListBox1.Directory(), dropped);
        EXPECT_EQ(form.FileListBox1.Directory(), dropped);
        EXPECT_EQ(form.FileListBox1.ItemIndex(), -1);
        EXPECT_EQ(form.RichEdit1.Text(), NoFileText());
        EXPECT_EQ(form.Form1.Caption(), "Velmora ver.1.13");
        EXPECT_EQ(form.ListBox1.Count(), 0u);
        EXPECT_EQ(form.AbortFlag, 1);
        EXPECT_EQ(form.RichEdit1.FocusRequests(), 0u);
    }
    // The last drop was two/sub. Its path also begins with the drive "/", but the drive chosen is
    // two.
    EXPECT_EQ(form.DriveComboBox1.GetDrive(), two);
}

TEST_F(FileDropTest, NothingOrAnItemNotOnThisMachineDoesNothing) {
    // The third drop has a readable file in second place, which must not be opened in place of the
    // first item.
    const std::vector<std::vector<DroppedItem>> drops = {
        {},
        {{std::nullopt}},
        {{std::nullopt}, {testing::Join(two, "c.txt")}},
    };
    for (const auto& items : drops) {
        Drop(items);
        ExpectTheFirstFileStillShown();
        EXPECT_EQ(form.AbortFlag, 0);
    }
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

TEST_F(FileDropTest, SeveralItemsOpenTheFirstAndSayNothingOfTheRest) {
    Drop(std::vector<DroppedItem>{{testing::Join(two, "c.txt")},
                                  {testing::Join(two, "sub")},
                                  {std::nullopt},
                                  {testing::Join(two, "missing.txt")}});
    EXPECT_EQ(form.FileListBox1.FileName(), testing::Join(two, "c.txt"));
    EXPECT_EQ(form.RichEdit1.Text(), "C\r\n\r\nD\r\n");
    // With the order turned round the folder wins, so a file further back gets no preference over
    // it.
    Drop({testing::Join(two, "sub"), testing::Join(one, "a.txt")});
    EXPECT_EQ(form.DirectoryListBox1.Directory(), testing::Join(two, "sub"));
    EXPECT_EQ(form.RichEdit1.Text(), NoFileText());
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

class FileDropFailure : public FileDropTest,
                        public ::testing::WithParamInterface<testing::UnreadableWay> {};

// A file that cannot be read is reported with its cause, beside the one shown or in another
// folder; nothing changes, not even the folder shown or the file list's selection.
TEST_P(FileDropFailure, IsReportedAndLeavesTheWindowAsItWas) {
    if (const auto reason = testing::WhyUnavailable(GetParam())) GTEST_SKIP() << *reason;
    for (const std::string& place : {std::string("one"), std::string("two")}) {
        fake.messageBox.shown.clear();
        const std::string bad = Write(testing::Join(place, "bad.txt"), "bad\r\n");
        // Brings bad.txt into the list when it lies in the folder shown. Reading again drops the
        // selection, so a.txt is selected once more, by index and without a click, which would
        // open it.
        form.FileListBox1.Update();
        form.FileListBox1.SetItemIndex(IndexOfFile(form.FileListBox1, "a.txt"));
        // Made unreadable after the list was read and held so until the end of the round, which
        // covers the drop and its checks.
        const testing::UnreadableFile unreadable(GetParam(), bad);
        Drop({bad});
        ASSERT_EQ(fake.messageBox.shown.size(), 1u) << place;
        EXPECT_EQ(fake.messageBox.shown[0].text,
                  "ﾌｧｲﾙ " + bad + " は開けません.\n" + testing::CauseOf(GetParam()));
        EXPECT_EQ(fake.messageBox.shown[0].caption, "Velmora ver.1.13");
        EXPECT_TRUE(fake.messageBox.shown[0].error);
        // In the second round bad.txt lies in two while the folder must still be one, so the file
        // has to be refused before the browser moves. A file list read again during the drop would
        // show as a lost selection.
        ExpectTheFirstFileStillShown();
        EXPECT_EQ(form.AbortFlag, 0);
    }
}

// A folder in the file's place is a folder drop; the other ways are refusals.
constexpr testing::UnreadableWay kRefusedDrops[] = {
    testing::UnreadableWay::Locked, testing::UnreadableWay::NoPermission,
    testing::UnreadableWay::Vanished, testing::UnreadableWay::Fifo};

INSTANTIATE_TEST_SUITE_P(Ways, FileDropFailure, ::testing::ValuesIn(kRefusedDrops),
                         testing::UnreadableWayName());

// A drop inside a long command's pump is a file click then: the heading scan and the search
// end with the dropped file's headings, a repair is aborted and drops its result.
TEST_F(FileDropTest, ADropDuringALongCommandEndsItWithTheDroppedFileShown) {
    // A hundred repeats of "old" and an empty line give the commands enough work to be still
    // running when the posted drop arrives.
    std::string many;
    for (int i = 0; i < 100; ++i) many += "old\r\n\r\n";
    Write("one/long.txt", many);
    // long.txt was written after the folder was read, so without this the list has no entry for
    // it.
    form.FileListBox1.Update();
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"heading scan", [&] { form.SetList1(); }},
        {"search",
         [&] {
             form.ComboBox1.TakeTextFromUser("old");
             form.BitBtn1.Click();
         }},
        {"EUC repair", [&] { form.EUC1->Click(); }},
        {"JIS repair", [&] { form.JIS1->Click(); }},
    };
    for (const auto& [name, command] : commands) {
        // Each command starts from long.txt on show, as the round before ended with c.txt.
        form.FileListBox1.UserSelect(IndexOfFile(form.FileListBox1, "long.txt"));
        ASSERT_EQ(form.RichEdit1.Text(), many);
        fake.app.PostAtPump(20, [&] { Drop({testing::Join(two, "c.txt")}); });
        // The drop's own Dispatch runs nested inside this one, while the command is still on the
        // stack.
        fake.Dispatch(command);
        // A repair that still stored its result on return would put the text of long.txt back over
        // the dropped file.
        EXPECT_EQ(form.RichEdit1.Text(), "C\r\n\r\nD\r\n") << name;
        EXPECT_EQ(EntriesOf(form.ListBox1), (std::vector<std::string>{"C", "D"})) << name;
        // Holds after the search as well: the list must be back to headings, in line with the
        // entries "C" and "D".
        EXPECT_EQ(form.ListMode, lmHeadings) << name;
        EXPECT_EQ(form.Form1.Caption(), "c.txt - Velmora ver.1.13") << name;
        // The drop left the browser in two; the next round looks for long.txt in one.
        form.DirectoryListBox1.SetDirectory(one);
    }
}

}  // namespace
}  // namespace velmora
