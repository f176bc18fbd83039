/*
 * Drives the main window's drive, folder, file and filter controls as a user would and checks how
 * a change in one reaches the others and the viewer. A drive pick changes the folder list, the
 * folder change refreshes the file list, and the document on show gives way to the no-file state.
 * The tests tell these paths apart by AbortFlag, by the order of recorded events and by the
 * navigation list's generation, which counts completed runs of NoSelectedFile. Failures are
 * observed by running handlers through the fake platform's Dispatch, where they end as message
 * boxes unless the handler swallowed them.
 */
#include <gtest/gtest.h>

#include "app/form1.h"
#include "app/welcome_text.h"
#include "browser/filter_table.h"
#include "browser/folder_reading.h"
#include "browser/start_folder.h"
#include "browser_test_support.h"
#include "support/fake_platform.h"
#include "viewer/no_file_text.h"

namespace velmora {
namespace {

// The window with its browser in a temporary folder that holds two sub-folders standing in
// for two mounted drives, and a document shown.
class BrowserFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        one = folder.MakeFolder("one");
        two = folder.MakeFolder("two");
        folder.MakeFile("one/a.txt");
        folder.MakeFile("one/letter.doc");
        folder.MakeFile("one/Makefile");
        folder.MakeFile("two/c.txt");
        form.FormCreate();
        form.DriveComboBox1.SetDrives({{"/", "/"}, {one, "one"}, {two, "two"}});
        form.DirectoryListBox1.SetDirectory(one);
        // Comes last because a folder change empties the viewer and sets AbortFlag; the tests need
        // a document on show and the flag at 0.
        ShowADocument();
    }
    // Sets the state by hand without opening a file, giving the flag, text, caption and list
    // values that the no-file path would visibly replace.
    void ShowADocument() {
        form.AbortFlag = 0;
        form.RichEdit1.SetText("document\r\n");
        form.Form1.SetCaption("a.txt - Velmora ver.1.13");
        form.ListBox1.Add("document");
    }
    bool InNoFileState() const {
        return form.RichEdit1.Text() == NoFileText() && form.Form1.Caption() == form.VersionTitle &&
               form.ListBox1.Count() == 0;
    }
    // NoSelectedFile empties the navigation list last: one generation per completed run.
    std::uint64_t Generation() const { return form.ListBox1.Generation(); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < form.FileListBox1.Count(); ++i)
            names.push_back(form.FileListBox1.Item(i));
        return names;
    }
    // Records the order of the two change events around their handlers.
    void RecordChangeEvents() {
        // Each replacement notes its name before it forwards to the form's handler, so the record
        // gives the order in which handlers are entered, and the form still behaves as usual.
        form.DirectoryListBox1.OnChange = [this] {
            events.push_back("DirectoryListBox1Change");
            form.DirectoryListBox1Change();
        };
        form.DriveComboBox1.OnChange = [this] {
            events.push_back("DriveComboBox1Change");
            form.DriveComboBox1Change();
        };
    }

    testing::BrowserFolder folder;
    std::string one, two;
    testing::FakePlatform fake;
    // Built from the services of fake, which is declared first and therefore destroyed after the
    // form.
    TForm1 form{fake.Services(), {}};
    std::vector<std::string> events;
};

TEST_F(BrowserFormTest, TheWindowStartsWithTheFirstFileTypeChosen) {
    EXPECT_EQ(form.FilterComboBox1.Count(), 7u);
    EXPECT_EQ(form.FilterComboBox1.ItemIndex(), 0);
    EXPECT_EQ(form.FileListBox1.Mask(), FilterTable[0].masks);
    // The first type's masks let a.txt through but neither letter.doc nor Makefile.
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt"}));
}

TEST_F(BrowserFormTest, ADriveChangeRunsTheFolderHandlerThenTheDriveHandler) {
    RecordChangeEvents();
    // Index 2 is the folder two. The folder event is recorded first, so the folder has already
    // changed when the drive handler is entered, and is not changed from within it.
    form.DriveComboBox1.UserPick(2);
    EXPECT_EQ(events,
              (std::vector<std::string>{"DirectoryListBox1Change", "DriveComboBox1Change"}));
    EXPECT_EQ(form.AbortFlag, 1);
    EXPECT_TRUE(InNoFileState());
    EXPECT_EQ(form.DirectoryListBox1.Directory(), two);
    EXPECT_EQ(Files(), (std::vector<std::string>{"c.txt"}));
    EXPECT_EQ(form.FileListBox1.FileName(), "");
    EXPECT_EQ(CurrentDirectory(), two);
}

TEST_F(BrowserFormTest, TheDriveAlreadyChosenChangesNothing) {
    if (const auto reason = testing::WhyFoldersCannotBeDrives()) GTEST_SKIP() << *reason;
    RecordChangeEvents();
    form.DriveComboBox1.UserPick(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(form.AbortFlag, 0);
    EXPECT_EQ(form.RichEdit1.Text(), "document\r\n");
}

TEST_F(BrowserFormTest, DoubleClickOnTheFolderShownRunsNoSelectedFileOnce) {
    const auto before = Generation();
    form.DirectoryListBox1.UserDoubleClick(form.DirectoryListBox1.ItemIndex());
    EXPECT_EQ(Generation(), before + 1);
    EXPECT_TRUE(InNoFileState());
    // No folder change took place, so the flag keeps its 0; the next test, where the folder does
    // change, expects 1.
    EXPECT_EQ(form.AbortFlag, 0);
}

TEST_F(BrowserFormTest, DoubleClickOnAnotherFolderRunsNoSelectedFileBeforeAndAfterTheChange) {
    const auto before = Generation();
    const auto& entries = form.DirectoryListBox1.Entries();
    // The entry just above the shown folder is its parent. The assertion confirms this before the
    // double-click changes the folder.
    const int parent = form.DirectoryListBox1.ItemIndex() - 1;
    ASSERT_EQ(entries[static_cast<std::size_t>(parent)].path, folder.Path());
    form.DirectoryListBox1.UserDoubleClick(parent);
    // One run comes from the double-click itself and one from the folder change it causes.
    EXPECT_EQ(Generation(), before + 2);
    EXPECT_EQ(form.AbortFlag, 1);
    EXPECT_TRUE(InNoFileState());
    EXPECT_EQ(form.DirectoryListBox1.Directory(), folder.Path());
    EXPECT_TRUE(Files().empty());
}

TEST_F(BrowserFormTest, Show1ClickTogglesBetweenAllFilesAndTheTextFiles) {
    form.Show1Click();
    EXPECT_EQ(form.FileListBox1.Mask(), "*.*");
    EXPECT_TRUE(form.Show1->Checked());
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt", "letter.doc", "Makefile"}));
    form.Show1Click();
    EXPECT_EQ(form.FileListBox1.Mask(), TextFilesMask);
    EXPECT_FALSE(form.Show1->Checked());
    // The second click does not go back to the starting list: TextFilesMask also admits
    // letter.doc, while the filter box stays on its first entry.
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt", "letter.doc"}));
    EXPECT_EQ(form.FilterComboBox1.ItemIndex(), 0);
    EXPECT_EQ(form.RichEdit1.Text(), "document\r\n");
}

TEST_F(BrowserFormTest, AFolderThatVanishedIsDroppedSilentlyByTheChangeHandlers) {
    if (const auto reason = testing::WhyTheShownFolderCannotVanish()) GTEST_SKIP() << *reason;
    folder.MakeFolder("gone");
    form.DirectoryListBox1.SetDirectory(folder.PathOf("gone"));
    std::filesystem::remove(folder.PathOf("gone"));
    for (auto handler : {&TForm1::DirectoryListBox1Change, &TForm1::DriveComboBox1Change}) {
        ShowADocument();
        const auto before = Generation();
        // Dispatch would turn an escaping failure into a message box, so an empty list of boxes
        // shows that the handler dealt with it.
        fake.Dispatch([&] { (form.*handler)(); });
        EXPECT_TRUE(fake.messageBox.shown.empty());
        EXPECT_EQ(form.AbortFlag, 1);
        // The viewer went to the no-file text; the steps after the failed reading did not run.
        EXPECT_EQ(form.RichEdit1.Text(), NoFileText());
        EXPECT_EQ(form.Form1.Caption(), "a.txt - Velmora ver.1.13");
        EXPECT_EQ(Generation(), before);
    }
}

TEST_F(BrowserFormTest, TheSilentHandlersLetAnyOtherFailureReachTheReport) {
    using Handler = void (TForm1::*)();
    for (Handler handler : {&TForm1::DirectoryListBox1Change, &TForm1::DriveComboBox1Change,
                            &TForm1::FileListBox1Click}) {
        ShowADocument();
        // Selected anew in each round, since reading the list again leaves nothing selected and
        // FileListBox1Click works on the selected entry.
        form.FileListBox1.SetItemIndex(0);
        // Stands in for a failure that has nothing to do with folders; it is raised when a handler
        // changes the viewer's text.
        form.RichEdit1.OnChange = [] { throw std::bad_alloc(); };
        fake.messageBox.shown.clear();
        fake.Dispatch([&] { (form.*handler)(); });
        ASSERT_EQ(fake.messageBox.shown.size(), 1u);
        EXPECT_EQ(fake.messageBox.shown[0].text, "メモリが不足しています.");
        // The next round's ShowADocument sets the text outside Dispatch, where a throw would end
        // the test instead of becoming a report.
        form.RichEdit1.OnChange = nullptr;
    }
}

TEST_F(BrowserFormTest, AFolderThatVanishedReachesTheReportFromADoubleClick) {
    if (const auto reason = testing::WhyTheShownFolderCannotVanish()) GTEST_SKIP() << *reason;
    folder.MakeFolder("gone");
    form.DirectoryListBox1.SetDirectory(folder.PathOf("gone"));
    std::filesystem::remove(folder.PathOf("gone"));
    // The same vanished folder that the change handlers pass over in silence must produce a
    // message here, and it must name the folder.
    fake.Dispatch([&] { form.DirectoryListBox1DblClick(); });
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_NE(fake.messageBox.shown[0].text.find(folder.PathOf("gone")), std::string::npos);
}

TEST(BrowserStart, ShowStartFolderShowsTheCurrentDirectoryWithoutAnyHandler) {
    testing::BrowserFolder folder;
    folder.MakeFile("start.txt");
    std::filesystem::current_path(folder.Path());
    testing::FakePlatform fake;
    TForm1 form(fake.Services(), {});
    ShowStartFolder(form.DriveComboBox1, form.DirectoryListBox1, form.FileListBox1);
    EXPECT_EQ(form.DirectoryListBox1.Directory(), folder.Path());
    EXPECT_EQ(form.FileListBox1.Directory(), folder.Path());
    EXPECT_EQ(form.FileListBox1.Count(), 1u);
    EXPECT_NE(form.DriveComboBox1.ItemIndex(), -1);
    EXPECT_EQ(form.RichEdit1.Text(), WelcomeText());
    // A completed NoSelectedFile would have raised the generation above 0 and replaced the welcome
    // text.
    EXPECT_EQ(form.ListBox1.Generation(), 0u);
    EXPECT_EQ(form.AbortFlag, 0);
}

}  // namespace
}  // namespace velmora
