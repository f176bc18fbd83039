/*
 * Runs the file list control against a real temporary folder and checks which names its mask lets
 * through, when the entries are refreshed, and what becomes of the selection. The fixture fills
 * the folder, points the list at it and then clears the counting peer, so a test's counts come
 * from its own calls. An entriesChanged that stays at 0 shows that a call was recognised as no
 * change, or failed before it altered the list.
 */
#include "browser/file_list_box.h"

#include <gtest/gtest.h>

#include "browser/folder_reading.h"
#include "browser/path_rules.h"
#include "browser_test_support.h"
#include "platform/failure.h"

namespace velmora {
namespace {

class FileListBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.MakeFile("b.txt");
        folder.MakeFile("a.TXT");
        folder.MakeFile("c.log");
        list.SetPeer(&peer);
        list.SetMask("*.txt");
        list.SetDirectory(folder.Path());
        // The peer is attached before the mask and folder are set, so its counts go back to zero
        // here; the tests compare exact numbers.
        peer = {};
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        for (std::size_t i = 0; i < list.Count(); ++i) entries.push_back(list.Item(i));
        return entries;
    }

    testing::BrowserFolder folder;
    testing::CountingPeer peer;
    FileListBox list{"FileListBox1", {}};
};

TEST_F(FileListBoxTest, ListsTheFolderWithNoEntrySelected) {
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.TXT", "b.txt"}));
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.FileName(), "");
    EXPECT_EQ(CurrentDirectory(), folder.Path());
}

TEST_F(FileListBoxTest, MaskIsComparedExactly) {
    list.SetMask("*.txt");
    EXPECT_EQ(peer.entriesChanged, 0);
    // The upper-case mask picks the same two files, yet its text differs from the one set, so the
    // entries are refreshed.
    list.SetMask("*.TXT");
    EXPECT_EQ(peer.entriesChanged, 1);
    list.SetMask("*.LOG");
    EXPECT_EQ(peer.entriesChanged, 2);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"c.log"}));
}

TEST_F(FileListBoxTest, TheSameFolderIsNotReadAgain) {
    list.SetDirectory(folder.Path() + "/");
    list.SetDirectory(testing::Join(folder.Path(), "./"));
    EXPECT_EQ(peer.entriesChanged, 0);
}

TEST_F(FileListBoxTest, FileNameJoinsTheFolderAndTheSelectedEntry) {
    list.SetItemIndex(1);
    EXPECT_EQ(list.FileName(), testing::Join(folder.Path(), "b.txt"));
    EXPECT_EQ(peer.itemIndexChanged, 1);
    // Reading again leaves nothing selected.
    list.Update();
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.FileName(), "");
    EXPECT_EQ(peer.entriesChanged, 1);
}

TEST_F(FileListBoxTest, UserSelectMovesTheSelectionBeforeOnClick) {
    std::string seen;
    list.OnClick = [&] { seen = list.FileName(); };
    list.UserSelect(0);
    EXPECT_EQ(seen, testing::Join(folder.Path(), "a.TXT"));
    list.UserSelect(5);  // no such entry
    EXPECT_EQ(list.ItemIndex(), 0);
}

TEST_F(FileListBoxTest, DeleteKeepsTheSelectionOnItsEntry) {
    list.SetItemIndex(1);
    // Entry 0 goes and "b.txt" moves from 1 to 0, so the index follows it; the second Delete(0)
    // removes the selected entry itself and leaves -1.
    list.Delete(0);
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(list.FileName(), testing::Join(folder.Path(), "b.txt"));
    list.Delete(0);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(peer.entriesChanged, 2);
}

TEST_F(FileListBoxTest, AFolderThatCannotBeEnteredLeavesTheListAsItWas) {
    list.SetItemIndex(0);
    EXPECT_THROW(list.SetDirectory(folder.PathOf("missing")), Failure);
    EXPECT_EQ(list.Directory(), folder.Path());
    EXPECT_EQ(list.FileName(), testing::Join(folder.Path(), "a.TXT"));
    EXPECT_EQ(peer.entriesChanged, 0);
}

TEST(FileListBox, FileNameAtTheRootHasOneSlash) {
    FileListBox list{"FileListBox1", {}};
    testing::BrowserFolder restoresTheCurrentDirectory;
    const std::string root = paths::RootOf(CurrentDirectory());  // "/", or the drive's "C:\"
    list.SetMask("*");
    list.SetDirectory(root);
    if (list.Count() == 0) GTEST_SKIP() << "no file in " << root;
    list.SetItemIndex(0);
    // The root already ends in its separator, so the name follows directly: "/" and "x" give "/x".
    EXPECT_EQ(list.FileName(), root + list.Item(0));
}

}  // namespace
}  // namespace velmora
