/*
 * Drives the form with a fake watcher: a test changes a file in a temporary folder and then calls
 * ReportFile or ReportFolder itself, so nothing waits for real notifications. Without following, a
 * change raises a note in the info bar and the text waits for a reload. With following, appended
 * bytes join the text, and a shortened or replaced file takes its place. Where it can, a test
 * compares the form with a fresh load, scan or directory reading instead of a fixed result. The
 * last fixture does the same for the file and folder lists.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "support/fake_platform.h"
#include "support/form_queries.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"
#include "viewer/text_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace index_literals;

// The notes of the bar: the file was changed by another program, can no longer be found, or was
// replaced by a folder. The table of disk changes points at these strings.
const std::string kChanged = "このファイルはほかのプログラムで変更されました。";
const std::string kGone = "このファイルは見つからなくなりました。";
const std::string kReplacedByFolder = "このファイルはフォルダーに置き換えられました。";

// Lines(2, "line") gives "line0\r\nline1\r\n". The last CR LF opens an empty line, so a text of
// count entries has count + 1 lines.
std::string Lines(int count, const std::string& prefix) {
    std::string text;
    for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + "\r\n";
    return text;
}

// A file of the temporary folder shown as a click in the file list shows it; the test changes
// it as another program would and reports the change as the system would.
class FileWatch : public ::testing::Test {
  public:
    // The file is written before the list is pointed at the folder, so that Open finds its name
    // there.
    FileWatch() {
        path = folder.Write("log.txt", "Title\r\nbody\r\n");
        form.FormCreate();
        form.FileListBox1.SetDirectory(folder.path);
        Open("log.txt");
    }
    // Looks the name up in the list as it stands, so a file written later must first reach the
    // list through ReportFolder. Opening the name that is already selected reads the file again;
    // tests use this to show what Rewrite has written.
    void Open(const std::string& name) {
        form.FileListBox1.UserSelect(testing::IndexOfFile(form.FileListBox1, name));
    }
    void Append(const std::string& bytes) const {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before the test reports the change. Binary mode keeps each CR and LF as given.
        std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
    }
    void Rewrite(const std::string& bytes) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Writes beside it and renames the new file over it, as editors save.
    void RenameOver(const std::string& bytes) const {
        folder.Write("log.tmp", bytes);
        fs::rename(folder.path + "/log.tmp", path);
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Follow() {
        form.Follow1->Click();
        ASSERT_TRUE(form.Follow1->Checked());
    }
    // The text that a fresh load of the file gives, and the headings a fresh scan finds in it.
    std::string LoadedWhole() const { return std::string(LoadTextFile(path).Bytes()); }
    // Scans the text of the view, not of the file, so it proves the headings only once the text
    // itself has been checked. The second form has a platform of its own, which keeps the watcher
    // and message records of the tested one untouched.
    std::vector<std::string> HeadingsOfAFreshScan() {
        testing::FakePlatform other;
        TForm1 fresh{other.Services(), {}};
        fresh.FormCreate();
        fresh.RichEdit1.SetText(form.RichEdit1.Text());
        fresh.SetList1();
        return testing::EntriesOf(fresh.ListBox1);
    }

    testing::TempFolder folder;
    // The form is built from the services of this object, so it must be declared first. The
    // members are public because the changes in the DiskChange table reach them from outside the
    // class.
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
    std::string path;
};

TEST_F(FileWatch, TheShownFileAndItsFolderAreWatched) {
    EXPECT_EQ(fake.watcher.file, path);
    EXPECT_EQ(fake.watcher.folder, form.FileListBox1.Directory());
    EXPECT_TRUE(form.Reload1->Enabled());
    // Without a selected file there is nothing to read again: the fake then holds an empty path,
    // and the reload command is disabled.
    form.NoSelectedFile();
    EXPECT_EQ(fake.watcher.file, "");
    EXPECT_FALSE(form.Reload1->Enabled());
}

struct DiskChange {
    const char* name;
    // Gets the fixture as an argument because the table is built before any fixture exists.
    std::function<void(FileWatch&)> change;
    const std::string* barText;
    bool offersReload;
};

// Adding only the parameter interface lets FileWatch serve the plain tests and the parameterized
// ones alike.
class FileWatchChanges : public FileWatch, public ::testing::WithParamInterface<DiskChange> {};

// Without following, the text is never changed under the user's eyes: the bar says what
// happened, and offers to read the file again where there is one to read.
TEST_P(FileWatchChanges, AreToldInTheBarAndLeaveTheText) {
    const std::string shown = form.RichEdit1.Text();
    GetParam().change(*this);
    fake.watcher.ReportFile();

    EXPECT_TRUE(form.InfoBar1.Visible());
    EXPECT_EQ(form.InfoBar1.Text(), *GetParam().barText);
    EXPECT_EQ(form.InfoBar1.HasButton(), GetParam().offersReload);
    EXPECT_EQ(form.RichEdit1.Text(), shown);
    EXPECT_EQ(form.Form1.Caption(), "log.txt - Velmora ver.1.13");
    EXPECT_EQ(testing::EntriesOf(form.ListBox1), (std::vector<std::string>{"Title"}));
    // A file replaced by a rename is another file to the system: it is watched anew.
    EXPECT_GE(fake.watcher.fileWatches, 2);
}

// RenamedOver brings the very bytes already shown and still counts as a change. The ways that
// leave no file at the path, or a folder in its place, offer no reload.
INSTANTIATE_TEST_SUITE_P(
    Ways, FileWatchChanges,
    ::testing::Values(
        DiskChange{"Appended", [](FileWatch& w) { w.Append("more\r\n"); }, &kChanged, true},
        DiskChange{"Truncated", [](FileWatch& w) { w.Rewrite("Ti"); }, &kChanged, true},
        DiskChange{"RewrittenAtTheSameSize",
                   [](FileWatch& w) {
                       w.Rewrite("TITLE\r\nBODY\r\n");
                       // Both texts are 13 bytes long, so the size tells nothing. The time is
                       // moved by five seconds because two writes in quick succession may carry
                       // the same one.
                       fs::last_write_time(w.path,
                                           fs::last_write_time(w.path) + std::chrono::seconds(5));
                   },
                   &kChanged, true},
        DiskChange{"RenamedOver", [](FileWatch& w) { w.RenameOver("Title\r\nbody\r\n"); },
                   &kChanged, true},
        DiskChange{"Deleted", [](FileWatch& w) { fs::remove(w.path); }, &kGone, false},
        DiskChange{"MovedAway",
                   [](FileWatch& w) { fs::rename(w.path, w.folder.path + "/old.txt"); }, &kGone,
                   false},
        DiskChange{"ReplacedByAFolder",
                   [](FileWatch& w) {
                       fs::remove(w.path);
                       fs::create_directory(w.path);
                   },
                   &kReplacedByFolder, false}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(FileWatch, AClosedNoteComesBackOnlyForAFurtherChange) {
    Append("more\r\n");
    fake.watcher.ReportFile();
    form.InfoBar1.ClickClose();
    // The file is as it was when the note was closed, so a further report, here of the folder,
    // must not bring the note back.
    fake.watcher.ReportFolder();
    EXPECT_FALSE(form.InfoBar1.Visible());
    Append("and more\r\n");
    fake.watcher.ReportFile();
    EXPECT_EQ(form.InfoBar1.Text(), kChanged);
}

TEST_F(FileWatch, AReportOfNothingChangedShowsNoBar) {
    fake.watcher.ReportFile();
    fake.watcher.ReportFolder();
    EXPECT_FALSE(form.InfoBar1.Visible());
}

TEST_F(FileWatch, TheChangeGivesWayToNoSuggestionAndTheReloadJudgesTheNewText) {
    // Mostly control bytes: the bar says it does not look like text.
    Rewrite(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x01\x02\x03", 11));
    Open("log.txt");
    ASSERT_EQ(form.InfoBar1.Text(), "このファイルはテキストではないようです。");
    Rewrite("Now\r\ntext\r\n");
    // The note of the change takes the place of the suggestion, which spoke of bytes the file no
    // longer holds.
    fake.watcher.ReportFile();
    ASSERT_EQ(form.InfoBar1.Text(), kChanged);

    // The button of the bar reloads. The new bytes are judged afresh, and as they look like text
    // the bar goes away instead of returning to the suggestion.
    form.InfoBar1.ClickButton();
    EXPECT_EQ(form.RichEdit1.Text(), "Now\r\ntext\r\n");
    EXPECT_FALSE(form.InfoBar1.Visible());
    EXPECT_EQ(testing::EntriesOf(form.ListBox1), (std::vector<std::string>{"Now"}));
}

TEST_F(FileWatch, ReloadKeepsTheLineOnTopAndRebuildsTheHeadings) {
    Rewrite(Lines(100, "line"));
    Open("log.txt");
    form.RichEdit1.ShowLineOnTop(40_line);
    Rewrite("New\r\n\r\n" + Lines(100, "line"));
    fake.watcher.ReportFile();

    form.Reload1->Click();
    EXPECT_EQ(form.RichEdit1.Text(), "New\r\n\r\n" + Lines(100, "line"));
    EXPECT_EQ(form.RichEdit1.TopLine(), 40_line);
    EXPECT_EQ(form.RichEdit1.Caret(), form.RichEdit1.Document().LineStart(40_line));
    // Only "line0" joins the headings, because it now follows an empty line.
    EXPECT_EQ(testing::EntriesOf(form.ListBox1), (std::vector<std::string>{"New", "line0"}));
    EXPECT_FALSE(form.InfoBar1.Visible());
    EXPECT_EQ(form.Form1.Caption(), "log.txt - Velmora ver.1.13");
}

TEST_F(FileWatch, ReloadOfAShorterFileStandsOnItsLastLine) {
    Rewrite(Lines(100, "line"));
    Open("log.txt");
    form.RichEdit1.ShowLineOnTop(90_line);
    Rewrite(Lines(10, "line"));
    form.Reload1->Click();
    EXPECT_EQ(form.RichEdit1.TopLine(), 10_line);
}

TEST_F(FileWatch, ReloadSearchesAgainWhenTheListShowedHits) {
    form.ComboBox1.SetText("body");
    form.BitBtn1Click();
    ASSERT_EQ(form.ListBox1.Count(), 1u);
    Append("body again\r\n");
    // The reload repeats the search instead of scanning for headings, so the appended line becomes
    // a second hit.
    form.Reload1->Click();
    EXPECT_EQ(form.ListMode, lmSearchHits);
    EXPECT_EQ(form.ListBox1.Count(), 2u);
}

TEST_F(FileWatch, ReloadRefusesAsAClickDoesAndKeepsTheText) {
    // Holds the file locked until the end of the test. A reload asked for by the user fails with a
    // message box, whereas a failed read while following is told in the bar.
    const testing::UnreadableFile locked(testing::UnreadableWay::Locked, path);
    form.Reload1->Click();
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_EQ(fake.messageBox.shown[0].text,
              "ﾌｧｲﾙ " + path + " は開けません.\n他のプログラムが使用中です");
    EXPECT_EQ(form.RichEdit1.Text(), "Title\r\nbody\r\n");
}

TEST_F(FileWatch, ARepairIsNotFollowedNorAppliedAgainByTheReload) {
    std::string utf8;
    std::string shiftJis;
    for (int i = 0; i < 20; ++i) {
        utf8 += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\n";  // "日本語"
        shiftJis += "\x93\xfa\x96\x7b\x8c\xea\r\n";
    }
    Rewrite(utf8);
    Open("log.txt");
    Follow();
    // From here on the view holds converted bytes that differ from those of the file. Adding the
    // appended UTF-8 to them would mix two encodings, so the report only raises the note although
    // following is on.
    form.UTF1->Click();
    ASSERT_EQ(form.RichEdit1.Text(), shiftJis);
    Append(utf8);
    fake.watcher.ReportFile();
    EXPECT_EQ(form.RichEdit1.Text(), shiftJis);
    EXPECT_EQ(form.InfoBar1.Text(), kChanged);

    // Brings back the bytes of the file unconverted, and with them the suggestion to repair them.
    form.Reload1->Click();
    EXPECT_EQ(form.RichEdit1.Text(), utf8 + utf8);
    EXPECT_EQ(form.InfoBar1.Text(), "この文書は UTF-8 で書かれているようです。");
    // The text read again is the file's: it is followed again.
    Append("x\r\n");
    fake.watcher.ReportFile();
    EXPECT_EQ(form.RichEdit1.Text(), utf8 + utf8 + "x\r\n");
}

// Each step's bytes are appended and reported; the followed text must be what a load of the
// whole file gives, and the heading list what a scan of it finds.
struct AppendSteps {
    const char* name;
    std::string first;
    // Each element is reported by itself; an empty one is a report without any growth.
    std::vector<std::string> appends;
};

class Following : public FileWatch, public ::testing::WithParamInterface<AppendSteps> {};

TEST_P(Following, AddsWhatAWholeLoadWouldShow) {
    Rewrite(GetParam().first);
    Open("log.txt");
    Follow();
    for (const std::string& bytes : GetParam().appends) {
        Append(bytes);
        fake.watcher.ReportFile();
        // Checked after every step, since a mistake at a split could be hidden by the bytes that
        // follow. ASSERT stops at the first step that differs.
        ASSERT_EQ(form.RichEdit1.Text(), LoadedWhole())
            << "after appending " << ::testing::PrintToString(bytes);
        ASSERT_EQ(testing::EntriesOf(form.ListBox1), HeadingsOfAFreshScan());
    }
    EXPECT_FALSE(form.InfoBar1.Visible());
    EXPECT_EQ(form.ListMode, lmHeadings);
}

// The cuts fall where a decision needs bytes not yet there. "B\r" ends in a CR that becomes a line
// break only with the "\n" of the next append, and the lead byte 96 waits for its trail byte 7B.
// In GrowingHeadingLine the entry "Head" must turn into "Heading" instead of gaining a second
// entry. The string with NULs is given its length, as it would otherwise end at the first one.
INSTANTIATE_TEST_SUITE_P(
    Appends, Following,
    ::testing::Values(
        AppendSteps{"Lines",
                    "Title\r\nbody\r\n",
                    {"more\r\n", "\r\nChapter\r\n", "body\r\n\r\n\r\nLast\r\n"}},
        AppendSteps{"CrLfSplitAcrossTwoAppends", "A\r\n\r\nB\r", {"\nC\r", "\n\r\nD\r", "\n"}},
        AppendSteps{"DoubleByteCharacterSplit",
                    "\x93\xfa\r\n\r\n\x96",
                    {"\x7b\x8c", "\xea\r\n\r\n\x82", "\xa0\r\n"}},
        AppendSteps{
            "LoneBreaksAndNuls", "a\nb\n", {"\n\nc\rd", std::string("\0e\r\0", 4), "\n\r\rf"}},
        AppendSteps{"GrowingHeadingLine", "Title\r\n\r\nHead", {"ing", " goes on\r\nbody\r\n"}},
        AppendSteps{"FromEmpty", "", {"", "first\r\n", "\r\nsecond"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(FileWatch, FollowingReadsARotatedOrRewrittenFileWhole) {
    Follow();
    const struct {
        const char* name;
        std::function<void()> change;
        std::string text;
    } cases[] = {
        {"shorter", [&] { Rewrite("New\r\n"); }, "New\r\n"},
        {"first bytes changed", [&] { Rewrite("Xew\r\nand longer than before\r\n"); },
         "Xew\r\nand longer than before\r\n"},
        {"rotated by a rename",
         [&] { RenameOver("Xew\r\nand longer than before\r\nand more\r\n"); },
         "Xew\r\nand longer than before\r\nand more\r\n"},
    };
    // The cases run in order on one file, each starting from the text the one before left. The
    // second is longer than "New\r\n", so its size alone would pass for growth; only the changed
    // first bytes tell it from an append. The third begins with all of the text shown but is
    // another file.
    for (const auto& c : cases) {
        c.change();
        fake.watcher.ReportFile();
        EXPECT_EQ(form.RichEdit1.Text(), c.text) << c.name;
        EXPECT_EQ(testing::EntriesOf(form.ListBox1), HeadingsOfAFreshScan()) << c.name;
        EXPECT_FALSE(form.InfoBar1.Visible()) << c.name;
    }
}

TEST_F(FileWatch, FollowingWaitsForALongOperationThatPumps) {
    Follow();
    Rewrite(Lines(50, "line"));
    Open("log.txt");
    // Appends and reports from inside the event pumping of SetList1, while the scan is still at
    // work on the text.
    fake.app.PostAtPump(3, [&] {
        Append("late\r\n");
        fake.watcher.ReportFile();
    });
    form.SetList1();
    // The report is put off, not lost: the watcher is asked to give it again, and the text stays
    // as the scan began with it.
    EXPECT_EQ(fake.watcher.reportsAskedAgain, 1);
    EXPECT_EQ(form.RichEdit1.Text(), Lines(50, "line"));
    EXPECT_EQ(testing::EntriesOf(form.ListBox1), (std::vector<std::string>{"line0"}));

    fake.watcher.ReportFile();
    EXPECT_EQ(form.RichEdit1.Text(), Lines(50, "line") + "late\r\n");
}

TEST_F(FileWatch, AHitListCoversTheTextAsItWasSearched) {
    Follow();
    form.ComboBox1.SetText("body");
    form.BitBtn1Click();
    Append("body\r\n");
    fake.watcher.ReportFile();
    EXPECT_EQ(form.RichEdit1.Text(), "Title\r\nbody\r\nbody\r\n");
    EXPECT_EQ(form.ListMode, lmSearchHits);
    // Following adds the line to the text but does not search again, so the second "body" is no
    // hit. A reload would find it.
    EXPECT_EQ(form.ListBox1.Count(), 1u);
}

TEST_F(FileWatch, AFollowedFileThatCannotBeReadSaysWhyAndKeepsTheText) {
    Follow();
    {
        Append("more\r\n");
        // Released at the end of this block, so the next report finds the file readable again.
        const testing::UnreadableFile locked(testing::UnreadableWay::Locked, path);
        fake.watcher.ReportFile();
        EXPECT_EQ(form.InfoBar1.Text(),
                  "ﾌｧｲﾙ " + path + " は開けません. 他のプログラムが使用中です");
        EXPECT_EQ(form.RichEdit1.Text(), "Title\r\nbody\r\n");
    }
    // Nothing was written since the failed read. The bytes it missed are still taken up now, and
    // the note of the failure goes away.
    fake.watcher.ReportFile();
    EXPECT_EQ(form.RichEdit1.Text(), "Title\r\nbody\r\nmore\r\n");
    EXPECT_FALSE(form.InfoBar1.Visible());
}

TEST_F(FileWatch, AFollowedFileThatGrowsPastTheLimitSaysSoAndKeepsTheText) {
    Follow();
    // Sparse: it takes no room on disk.
    fs::resize_file(path, static_cast<std::uintmax_t>(kMaxTextLength) + 1);
    fake.watcher.ReportFile();
    EXPECT_EQ(form.InfoBar1.Text(),
              "ﾌｧｲﾙ " + path + " は開けません. " + RefusalCause(OpenRefusal::kTooLarge));
    // This refusal is told without the reload button that the note of a change carries.
    EXPECT_FALSE(form.InfoBar1.HasButton());
    EXPECT_EQ(form.RichEdit1.Text(), "Title\r\nbody\r\n");
}

TEST_F(FileWatch, TheProgramNeverChangesTheWatchedFile) {
    Follow();
    Append("more\r\n\r\nNext\r\n");
    // Taken after the append, so that a later write by the program shows in the time even if it
    // left the bytes equal.
    const auto written = fs::last_write_time(path);
    fake.watcher.ReportFile();
    form.Reload1->Click();
    fake.watcher.ReportFolder();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "Title\r\nbody\r\nmore\r\n\r\nNext\r\n");
    EXPECT_EQ(fs::last_write_time(path), written);
}

// The file and folder lists follow what other programs do in the folder.
class FolderWatch : public FileWatch {
  protected:
    // Gives the names in the order of the list, so the comparisons check the sorting too.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < form.FileListBox1.Count(); ++i)
            names.push_back(form.FileListBox1.Item(i));
        return names;
    }
    // Entries marked open are left out; what remains are the folders below the shown one.
    std::vector<std::string> SubFolders() const {
        std::vector<std::string> names;
        for (const auto& entry : form.DirectoryListBox1.Entries())
            if (!entry.open) names.push_back(entry.label);
        return names;
    }
};

TEST_F(FolderWatch, ListsTakeNewGoneAndRenamedEntriesAndKeepTheSelection) {
    form.DirectoryListBox1.SetDirectory(folder.path);
    folder.Write("b.txt", "b");
    folder.Write("c.txt", "c");
    fake.watcher.ReportFolder();
    Open("log.txt");
    ASSERT_EQ(Files(), (std::vector<std::string>{"b.txt", "c.txt", "log.txt"}));

    folder.Write("a.txt", "a");
    folder.Write("picture.png", "not listed under the text filter");
    fs::remove(folder.path + "/b.txt");
    fs::rename(folder.path + "/c.txt", folder.path + "/z.txt");
    fs::create_directory(folder.path + "/logs");
    // One report stands for all five changes, so the lists must be brought up to date by what the
    // folder holds now.
    fake.watcher.ReportFolder();

    EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt", "log.txt", "z.txt"}));
    // The selection is kept by name, not by index: log.txt moves from place 2 to place 1.
    EXPECT_EQ(form.FileListBox1.FileName(), path);
    EXPECT_EQ(SubFolders(), (std::vector<std::string>{"logs"}));
    // Nothing was opened again: no event of a click ran.
    EXPECT_FALSE(form.InfoBar1.Visible());
    EXPECT_EQ(form.RichEdit1.Text(), "Title\r\nbody\r\n");
}

TEST_F(FolderWatch, TheSelectedFileGoneLeavesNoSelection) {
    fs::remove(path);
    // Only the folder is reported, and the bar still learns that the shown file is gone.
    fake.watcher.ReportFolder();
    EXPECT_EQ(form.FileListBox1.ItemIndex(), -1);
    EXPECT_EQ(form.InfoBar1.Text(), kGone);
}

TEST_F(FolderWatch, ANarrowedListOnlyLosesWhatIsGone) {
    folder.Write("hit.txt", "needle");
    folder.Write("miss.txt", "hay");
    // With no file selected the search goes through the files of the folder and narrows the list
    // to those with a hit.
    form.NoSelectedFile();
    form.ComboBox1.SetText("needle");
    form.BitBtn1Click();
    ASSERT_EQ(Files(), (std::vector<std::string>{"hit.txt"}));
    folder.Write("new.txt", "needle too");
    fake.watcher.ReportFolder();
    // new.txt holds the word too, but the search is not run again for it, so it stays out.
    EXPECT_EQ(Files(), (std::vector<std::string>{"hit.txt"}));
    fs::remove(folder.path + "/hit.txt");
    fake.watcher.ReportFolder();
    EXPECT_EQ(Files(), std::vector<std::string>{});
}

TEST_F(FolderWatch, TheListsUnderChurnEndAsAFreshReadingShowsThem) {
    for (int i = 0; i < 300; ++i) folder.Write("f" + std::to_string(i) + ".txt", "x");
    fake.watcher.ReportFolder();
    Open("f150.txt");
    for (int round = 0; round < 5; ++round) {
        // Round r removes the names whose number leaves r when divided by 7. As 150 = 21 * 7 + 3,
        // the selected file goes in round 3, and the rounds before it check that the selection
        // survives.
        for (int i = round; i < 300; i += 7)
            fs::remove(folder.path + "/f" + std::to_string(i) + ".txt");
        for (int i = 0; i < 40; ++i)
            folder.Write("g" + std::to_string(round) + "_" + std::to_string(i) + ".txt", "y");
        fake.watcher.ReportFolder();
        const bool shownStays = fs::exists(folder.path + "/f150.txt");
        EXPECT_EQ(form.FileListBox1.FileName(), shownStays ? testing::Join(folder.path, "f150.txt") : "")
            << "round " << round;
        const std::vector<std::string> refreshed = Files();
        // Reads the folder from scratch; the list refreshed by the report must already have been
        // equal to it, order included.
        form.FileListBox1.Update();
        EXPECT_EQ(refreshed, Files()) << "round " << round;
        // Selects the file again after Update, so that the next round has a selection to keep.
        if (shownStays) Open("f150.txt");
    }
}

TEST_F(FolderWatch, AFolderThatCannotBeReadAnyMoreLeavesTheLists) {
    if (const auto why = testing::WhyTheShownFolderCannotVanish()) GTEST_SKIP() << *why;
    const std::string sub = folder.path + "/sub";
    fs::create_directory(sub);
    std::ofstream(sub + "/s.txt") << "s";
    form.DirectoryListBox1.SetDirectory(sub);
    fs::remove_all(sub);
    fake.watcher.ReportFolder();
    // A folder that cannot be read is not taken for an empty one: the last known names stay.
    EXPECT_EQ(Files(), (std::vector<std::string>{"s.txt"}));
}

}  // namespace
}  // namespace velmora
