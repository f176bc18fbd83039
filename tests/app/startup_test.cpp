/*
 * Runs the window's start against a fake platform and a small document folder on disk, then checks
 * what is shown, chosen and reported. A start creates the window, then shows it, each step
 * dispatched separately, and the checks read the controls and the messages the fake recorded.
 * Several tests go on from a started window: they search, click headings, or use a posted action
 * to interrupt a heading scan between two of its steps. The last two tests need no window and
 * check how command line arguments are split and sorted into paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/command_line.h"
#include "app/form1.h"
#include "app/welcome_text.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"
#include "viewer/cp932.h"
#include "viewer/no_file_text.h"

namespace velmora {
namespace {

using namespace index_literals;

class StartupTest : public ::testing::Test {
  protected:
    // Creating "old.set" also creates docs as its parent, so the writes after it have a folder to
    // go to. The entries cover a folder with a dot in its name and a file without one, which a
    // guess by the dot alone would get wrong.
    StartupTest() {
        docs = testing::Join(folder.path, "docs");
        std::filesystem::create_directories(testing::Join(docs, "old.set"));
        Write(testing::Join(docs, "a.txt"), "Title\r\nbody\r\n\r\nChapter 2\r\n");
        Write(testing::Join(docs, "README"), "read me\r\n");
        Write(testing::Join(docs, "b.txt"), "b\r\n");
    }
    // Binary mode keeps each "\r\n" as two bytes on every platform, which the expected positions
    // count on. The stream is a temporary, so the file is closed by the end of the statement and a
    // following start can read it.
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(testing::FileSystemPath(path), std::ios::binary) << bytes;
    }

    // Creates the window as the entry point does and shows it.
    std::unique_ptr<TForm1> Start(std::vector<std::string> arguments) {
        // A start replaces this title with the one carrying the version, and the fake outlives
        // each window, so a test that starts several windows needs it set back every time.
        fake.app.SetTitle("Velmora");
        auto form = std::make_unique<TForm1>(fake.Services(), std::move(arguments));
        fake.Dispatch([&] { form->FormCreate(); });
        fake.Dispatch([&] { form->FormShow(); });
        return form;
    }
    // Copies the entries out so that a whole list, its order and its length are compared in one
    // expectation.
    std::vector<std::string> Entries(const platform::ListBox& list) {
        std::vector<std::string> entries;
        for (std::size_t i = 0; i < list.Count(); ++i) entries.emplace_back(list.Item(i));
        return entries;
    }

    testing::TempFolder folder;
    testing::FakePlatform fake;
    std::string docs;
};

TEST_F(StartupTest, WithoutArgumentShowsTheWelcomeTextAndItsFourHeadings) {
    auto form = Start({});
    EXPECT_EQ(form->RichEdit1.Text(), WelcomeText());
    EXPECT_EQ(form->Form1.Caption(), "Velmora ver.1.13");
    EXPECT_EQ(fake.app.Title(), "Velmora ver.1.13");
    // A wrong count must stop the test here, since the lines below read entries by index.
    ASSERT_EQ(form->ListBox1.Count(), 4u);
    EXPECT_EQ(form->ListBox1.Item(1), *cp932::EncodeUtf8("●使い方"));
    EXPECT_EQ(form->ListBox1.Item(2), *cp932::EncodeUtf8("●注意"));
    EXPECT_EQ(form->ListBox1.Item(3), *cp932::EncodeUtf8("●バージョン情報"));
    EXPECT_EQ(form->ListBox1.Height(), 44);
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

// Both files exist and would open if given alone, so it is the number of arguments that leaves the
// welcome text in place.
TEST_F(StartupTest, TwoArgumentsOpenNothing) {
    auto form = Start({testing::Join(docs, "a.txt"), testing::Join(docs, "b.txt")});
    EXPECT_EQ(form->StartPathPending, 0);
    EXPECT_EQ(form->RichEdit1.Text(), WelcomeText());
    EXPECT_EQ(form->ListBox1.Count(), 4u);
}

// What the window shows after a start with one path: what exists decides between file and
// folder, and only a path that does not exist goes by the dot in its name.
struct StartCase {
    const char* name;
    // Handed over unchanged, and also expected unchanged at the front of the caption when the
    // start succeeds.
    std::string typed;
    // The folder that is current at the start, relative to docs ("" for docs itself).
    std::string startIn;
    // The viewer's text, or nothing when the start is refused with a box beginning so.
    std::optional<std::string> text;
    // Read only when text holds nothing; just the beginning is compared, so whatever follows in
    // the message is left open.
    std::string boxStart;
    // Empty means that the folder is not checked, as for the missing path that is taken for a
    // folder.
    std::string folder;
    // The file list's FileName afterwards: the opened file, selected as after a click.
    std::string chosen;
};

TEST_F(StartupTest, APathOpensAsWhatItIsWithTheFileChosenInTheList) {
    const std::string aText = "Title\r\nbody\r\n\r\nChapter 2\r\n";
    const std::string noFile = NoFileText();
    std::vector<StartCase> cases = {
        {"file with a dot", testing::Join(docs, "a.txt"), "", aText, "", docs,
         testing::Join(docs, "a.txt")},
        // The type filter does not list README: shown, with nothing chosen.
        {"file without a dot", testing::Join(docs, "README"), "", "read me\r\n", "", docs, ""},
        {"folder with a dot", testing::Join(docs, "old.set"), "", noFile, "",
         testing::Join(docs, "old.set"), ""},
        {"dot", ".", "", noFile, "", docs, ""},
        {"dot dot", "..", "old.set", noFile, "", docs, ""},
        {"missing with a dot", testing::Join(docs, "missing.txt"), "", std::nullopt,
         "ﾌｧｲﾙ " + testing::Join(docs, "missing.txt は開けません.\n見つかりません"), docs, ""},
        // Taken for a folder, so the folder's message.
        {"missing without a dot", testing::Join(docs, "missing"), "", std::nullopt,
         "フォルダー " + testing::Join(docs, "missing"), "", ""},
    };
    // Added only where a FIFO can be made. Its name has no dot, yet the message expected is the
    // one for files: it exists, so the dot rule does not apply.
    if (!testing::WhyUnavailable(testing::UnreadableWay::Fifo)) {
        ASSERT_TRUE(testing::MakeFifo(testing::Join(docs, "pipe")));
        cases.push_back(
            {"FIFO", testing::Join(docs, "pipe"), "", std::nullopt,
             "ﾌｧｲﾙ " + testing::Join(docs, "pipe は開けません.\n通常のファイルではありません"),
             docs, ""});
    }
    if (!testing::WhySymlinksUnavailable()) {
        // The target is relative to the link's own folder, so it means docs/a.txt whatever folder
        // is current. The text comes from the target while the list is expected to choose the
        // link's name.
        std::filesystem::create_symlink("a.txt", testing::Join(docs, "latest.txt"));
        cases.push_back({"link to a file", testing::Join(docs, "latest.txt"), "", aText, "", docs,
                         testing::Join(docs, "latest.txt")});
    }
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the start, because "." and ".." are resolved against the current
        // folder: ".." typed in docs/old.set gives docs.
        std::filesystem::current_path(testing::Join(docs, c.startIn));
        // The fake is shared by all the cases, so a box left from an earlier one would spoil the
        // count below.
        fake.messageBox.shown.clear();
        auto form = Start({c.typed});
        if (c.text) {
            EXPECT_TRUE(fake.messageBox.shown.empty());
            EXPECT_EQ(form->RichEdit1.Text(), *c.text);
            EXPECT_EQ(form->Form1.Caption(), c.typed + " - Velmora ver.1.13");
        } else {
            ASSERT_EQ(fake.messageBox.shown.size(), 1u);
            EXPECT_TRUE(fake.messageBox.shown[0].text.starts_with(c.boxStart))
                << fake.messageBox.shown[0].text;
            EXPECT_EQ(form->Form1.Caption(), "Velmora ver.1.13");
            EXPECT_EQ(form->ListBox1.Count(), 0u);
        }
        if (!c.folder.empty()) {
            EXPECT_EQ(form->DirectoryListBox1.Directory(), c.folder);
        }
        EXPECT_EQ(form->FileListBox1.FileName(), c.chosen);
        // The keys scroll a file opened at start; nothing else takes them from the window.
        EXPECT_EQ(form->RichEdit1.FocusRequests(), c.text && *c.text != noFile ? 1u : 0u);
    }
}

TEST_F(StartupTest, AFileOpensInItsFolderWithItsHeadings) {
    auto form = Start({testing::Join(docs, "a.txt")});
    EXPECT_EQ(form->FileListBox1.Directory(), docs);
    // "body" directly follows "Title" and is no heading; "Chapter 2" is one because an empty line
    // comes before it.
    EXPECT_EQ(Entries(form->ListBox1), (std::vector<std::string>{"Title", "Chapter 2"}));
    EXPECT_EQ(form->StartPathPending, 0);
}

// The shown file is the chosen one: the search looks in it instead of narrowing the folder.
TEST_F(StartupTest, ASearchAfterAStartWithAFileSearchesThatFile) {
    auto form = Start({testing::Join(docs, "a.txt")});
    // Narrowing would drop b.txt, which does not contain the word, so an unchanged count shows
    // that the folder was left alone.
    const std::size_t listed = form->FileListBox1.Count();
    form->ComboBox1.TakeTextFromUser("Chapter");
    fake.Dispatch([&] { form->BitBtn1.Click(); });
    EXPECT_EQ(form->ListMode, lmSearchHits);
    ASSERT_EQ(form->ListBox1.Count(), 1u);
    EXPECT_EQ(form->PositionTable[0], 15);
    EXPECT_EQ(form->FileListBox1.Count(), listed);
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

TEST_F(StartupTest, ARelativePathIsResolvedButShownAsTyped) {
    std::filesystem::current_path(docs);
    auto form = Start({"a.txt"});
    EXPECT_EQ(form->Form1.Caption(), "a.txt - Velmora ver.1.13");
    EXPECT_EQ(form->ListBox1.Count(), 2u);
    EXPECT_EQ(form->FileListBox1.FileName(), testing::Join(docs, "a.txt"));
}

TEST_F(StartupTest, AFolderShowsTheNoFileText) {
    auto form = Start({docs});
    EXPECT_EQ(form->RichEdit1.Text(), NoFileText());
    EXPECT_EQ(form->Form1.Caption(), docs + " - Velmora ver.1.13");
    EXPECT_EQ(form->DirectoryListBox1.Directory(), docs);
    ASSERT_EQ(form->ListBox1.Count(), 1u);
    EXPECT_EQ(form->ListBox1.Item(0), *cp932::EncodeUtf8("ファイルは選択されていません。"));
}

TEST_F(StartupTest, AFileThatCannotBeOpenedIsReportedAndTheRestOfShowIsSkipped) {
    const std::string locked = testing::Join(docs, "locked.txt");
    Write(locked, "x\r\n");
    // Must stay alive across the start, as the file is to be refused while it is held.
    const testing::LockedFile held(locked);
    ASSERT_TRUE(held.Holds());
    fake.messageBox.shown.clear();
    auto form = Start({locked});
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_EQ(fake.messageBox.shown[0].text,
              "ﾌｧｲﾙ " + locked + " は開けません.\n他のプログラムが使用中です");
    EXPECT_EQ(fake.messageBox.shown[0].caption, "Velmora ver.1.13");
    EXPECT_TRUE(fake.messageBox.shown[0].error);
    EXPECT_EQ(form->Form1.Caption(), "Velmora ver.1.13");
    EXPECT_EQ(form->ListBox1.Count(), 0u);
    // The list still moves to the file's folder although the file was refused; only the choice is
    // missing.
    EXPECT_EQ(form->DirectoryListBox1.Directory(), docs);
    EXPECT_EQ(form->FileListBox1.ItemIndex(), -1);
}

TEST_F(StartupTest, ClosingPostsTheQuitMessage) {
    auto form = Start({});
    form->FormClose();
    EXPECT_EQ(fake.app.terminateCount, 1);
    // The close box only ends the program, whereas the exit command also requests the window's
    // destruction.
    EXPECT_FALSE(fake.app.destroyRequested);
}

TEST_F(StartupTest, ExitDuringAHeadingScanDefersTheDestructionAndEndsTheScan) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "heading\r\n\r\n";
    Write(testing::Join(docs, "long.txt"), text);
    auto form = Start({testing::Join(docs, "long.txt")});
    // Posted after the start, whose own heading scan would otherwise use up the pumps. The tenth
    // pump then falls inside the scan below, which is still running in the window when the exit is
    // clicked.
    fake.app.PostAtPump(10, [&] { form->Exit1->Click(); });
    form->SetList1();
    EXPECT_TRUE(fake.app.destroyRequested);
    EXPECT_EQ(fake.app.terminateCount, 1);
    EXPECT_LT(form->ListBox1.Count(), 1000u);
}

TEST_F(StartupTest, AFileClickInsideAScanEndsTheOuterScan) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "old\r\n\r\n";
    Write(testing::Join(docs, "long.txt"), text);
    auto form = Start({testing::Join(docs, "long.txt")});
    // The click runs nested inside the scan of long.txt and fills the same list for a.txt. If the
    // outer scan went on afterwards, it would add entries belonging to a text no longer shown.
    fake.app.PostAtPump(20, [&] {
        form->FileListBox1.SetItemIndex(0);  // a.txt
        form->FileListBox1Click();
    });
    form->SetList1();
    EXPECT_EQ(Entries(form->ListBox1), (std::vector<std::string>{"Title", "Chapter 2"}));
    // A heading's table entry is the start of the empty line before it: 7 bytes for "Title" and 6
    // for "body" give 13, while the heading's own text begins at 15.
    EXPECT_EQ(form->PositionTable[1], 13);
    EXPECT_EQ(form->Form1.Caption(), "a.txt - Velmora ver.1.13");
}

TEST_F(StartupTest, AHeadingClickPutsTheCaretOnTheHeading) {
    Write(testing::Join(docs, "abc.txt"), "A\r\n\r\nB\r\n\r\nC\r\n");
    auto form = Start({testing::Join(docs, "abc.txt")});
    // "A", its break and the empty line take 1 + 2 + 2 bytes, so "B" is at 5 and likewise "C" at
    // 10. Going back to entry 0 last checks the first heading, which has no empty line before it.
    const std::pair<int, Position> clicks[] = {{1, 5_pos}, {2, 10_pos}, {0, 0_pos}};
    for (auto [entry, caret] : clicks) {
        form->ListBox1.UserSelect(entry);
        EXPECT_EQ(form->RichEdit1.SelStart(), caret);
        EXPECT_EQ(form->RichEdit1.SelLength(), 0);
    }
}

// Only the first "--" is dropped as the marker; a second one is a path like anything after it. A
// lone "-" counts as a path too, and bytes that are not UTF-8 pass through unchanged.
TEST(CommandLine, PathArgumentsLeaveOutOptionsUntilTheDoubleDash) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {{}, {}},
        {{"/docs/a.txt"}, {"/docs/a.txt"}},
        {{"--style", "-x", "a.txt"}, {"a.txt"}},
        {{"-"}, {"-"}},
        {{"--", "--help"}, {"--help"}},
        {{"a", "--", "--", "-v"}, {"a", "--", "-v"}},
        {{"\x8C\xA9.txt"}, {"\x8C\xA9.txt"}},
    };
    for (const Case& c : cases) EXPECT_EQ(PathArguments(c.arguments), c.paths);
}

// A quote only switches quoting on or off and may stand in the middle of an argument. A backslash
// before it does not escape it, so a quoted folder may end in one. An empty pair of quotes still
// gives an argument, and an unclosed quote runs to the end of the line.
TEST(CommandLine, AWindowsCommandLineSplitsAtBlanksOutsideQuotesAndKeepsBackslashes) {
    struct Case {
        std::string line;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"velmora.exe", {"velmora.exe"}},
        {"\"C:\\Program Files\\velmora.exe\"  C:\\a.txt", {"C:\\Program Files\\velmora.exe", "C:\\a.txt"}},
        {"v \"C:\\My Docs\\\"", {"v", "C:\\My Docs\\"}},
        {"v C:\\My\" \"Docs\\x.txt", {"v", "C:\\My Docs\\x.txt"}},
        {"v\ta\r\nb", {"v", "a", "b"}},
        {"v \"\"", {"v", ""}},
        {"v \"open", {"v", "open"}},
        // "ソ" is 83 5C: its second byte is a backslash, which nothing here takes apart.
        {"v C:\\\x83\x5C.txt", {"v", "C:\\\x83\x5C.txt"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitWindowsCommandLine(c.line), c.arguments) << c.line;
}

}  // namespace
}  // namespace velmora
