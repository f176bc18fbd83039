/*
 * Checks the list that shows a folder's path from the root down, followed by its sub-folders, and
 * that leads a file list along with it. The fixture builds a small tree, links the list with a
 * file list and a counting peer, and records the callbacks in events in the order they fire.
 * Changing the folder also moves the process's current directory, on which relative paths rest.
 * The tests cover the entries, the ways to open a folder, and failures, which must leave the old
 * folder shown.
 */
#include "browser/directory_list_box.h"

#include <gtest/gtest.h>

#include "browser/file_list_box.h"
#include "browser/folder_reading.h"
#include "browser/path_rules.h"
#include "browser_test_support.h"
#include "platform/failure.h"

namespace velmora {
namespace {

// A tree: top/docs with the sub-folders beta, Alpha, .git and a link to top/other.
class DirectoryListBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        top = folder.MakeFolder("top");
        docs = folder.MakeFolder("top/docs");
        folder.MakeFolder("top/docs/beta");
        folder.MakeFolder("top/docs/Alpha");
        folder.MakeFolder("top/docs/.git");
        folder.MakeFolder("top/other");
        folder.MakeLink("../other", "top/docs/other-link");
        folder.MakeFile("top/docs/a.txt");
        folder.MakeFile("top/other/b.txt");
        // The mask, the file list and the callbacks are set before the first SetDirectory, so that
        // call already moves the file list and runs the checks in OnChange.
        files.SetMask("*.txt");
        dirs.SetFileList(&files);
        dirs.SetPeer(&peer);
        dirs.OnChange = [&] {
            events.push_back("change");
            // The folder is current and the file list has read it when OnChange fires.
            EXPECT_TRUE(std::filesystem::equivalent(".", dirs.Directory()));
            EXPECT_EQ(files.Directory(), dirs.Directory());
        };
        dirs.OnDblClick = [&] { events.push_back("dblclick"); };
        dirs.SetDirectory(docs);
        // Forgets the events and counts of the setup, so a test sees what its own steps cause. The
        // peer is reset in place, as dirs keeps a pointer to it.
        events.clear();
        peer = {};
    }
    // Finds an entry by its full path, which tells apart folders of the same label; -1 when it is
    // not listed.
    int IndexOf(const std::string& path) const {
        for (std::size_t i = 0; i < dirs.Entries().size(); ++i)
            if (dirs.Entries()[i].path == path) return static_cast<int>(i);
        return -1;
    }

    testing::BrowserFolder folder;
    std::string top, docs;
    // peer and files stand before dirs, which points to both, so they are destroyed after it.
    testing::CountingPeer peer;
    FileListBox files{"FileListBox1", {}};
    DirectoryListBox dirs{"DirectoryListBox1", {}};
    std::vector<std::string> events;
};

TEST_F(DirectoryListBoxTest, ListsThePathFromTheRootThenTheSubFolders) {
    const auto& entries = dirs.Entries();
    // The path levels: the root ("/", or "C:\" on Windows), each component of the temporary
    // folder, then top and docs.
    const std::string root = paths::RootOf(docs);
    // A path has one component more than separators after its root, and the root is a level too,
    // hence the start at 2. For /tmp/x/top/docs the rest "tmp/x/top/docs" has 3 separators, which
    // gives 5 levels: /, tmp, x, top and docs.
    std::size_t levels = 2;
    for (const char c : docs.substr(root.size())) levels += c == root.back() ? 1 : 0;
    // A folder whose name starts with a dot is listed like the others.
    std::vector<std::string> subFolders = {".git", "Alpha", "beta"};
    if (!testing::WhySymlinksUnavailable()) subFolders.push_back("other-link");
    ASSERT_EQ(entries.size(), levels + subFolders.size());
    EXPECT_EQ(entries[0].path, root);
    EXPECT_EQ(entries[0].label, root);
    for (std::size_t i = 0; i < levels; ++i) {
        EXPECT_EQ(entries[i].level, static_cast<int>(i));
        EXPECT_TRUE(entries[i].open);
    }
    EXPECT_EQ(entries[levels - 2].label, "top");
    EXPECT_EQ(entries[levels - 1].path, docs);
    EXPECT_EQ(dirs.ItemIndex(), static_cast<int>(levels - 1));
    std::vector<std::string> subLabels;
    for (std::size_t i = levels; i < entries.size(); ++i) subLabels.push_back(entries[i].label);
    EXPECT_EQ(subLabels, subFolders);
    // The sub-folders follow the path and share one level, one deeper than the folder shown, and
    // are not open.
    EXPECT_EQ(entries[levels + 1].path, testing::Join(docs, "Alpha"));
    EXPECT_EQ(entries[levels + 1].level, static_cast<int>(levels));
    EXPECT_FALSE(entries[levels + 1].open);
    EXPECT_EQ(files.Directory(), docs);
    EXPECT_EQ(files.Count(), 1u);
}

TEST_F(DirectoryListBoxTest, SettingTheFolderShownChangesNothing) {
    // Both spellings lead to the folder already shown, one by a trailing slash and one by a detour
    // through beta, so paths are compared after they are resolved.
    dirs.SetDirectory(docs + "/");
    dirs.SetDirectory(testing::Join(docs, "beta/.."));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(peer.entriesChanged, 0);
}

TEST_F(DirectoryListBoxTest, RelativePathsAreTakenFromTheCurrentDirectory) {
    // SetUp made top/docs current, so this means top/other. The folder is kept as a full path
    // without the "..".
    dirs.SetDirectory("../other");
    EXPECT_EQ(dirs.Directory(), testing::Join(top, "other"));
    EXPECT_EQ(events, (std::vector<std::string>{"change"}));
    EXPECT_EQ(peer.entriesChanged, 1);
}

TEST_F(DirectoryListBoxTest, AFolderThatCannotBeEnteredLeavesEverythingAsItWas) {
    const auto entriesBefore = dirs.Entries().size();
    const std::string missing = testing::Join(docs, "gone");
    try {
        dirs.SetDirectory(missing);
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find(missing), std::string::npos) << failure.what();
    }
    // The file list and the current directory are checked too, since a change given up halfway
    // would leave them on different folders.
    EXPECT_EQ(dirs.Directory(), docs);
    EXPECT_EQ(dirs.Entries().size(), entriesBefore);
    EXPECT_EQ(CurrentDirectory(), docs);
    EXPECT_EQ(files.Directory(), docs);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(peer.entriesChanged, 0);
}

TEST_F(DirectoryListBoxTest, DoubleClickRunsOnDblClickThenOpensAnotherFolder) {
    // The selected entry is the folder shown, so the handler runs but there is nothing to open and
    // no change follows.
    dirs.UserDoubleClick(dirs.ItemIndex());
    EXPECT_EQ(events, (std::vector<std::string>{"dblclick"}));

    events.clear();
    dirs.UserDoubleClick(IndexOf(top));
    EXPECT_EQ(events, (std::vector<std::string>{"dblclick", "change"}));
    EXPECT_EQ(dirs.Directory(), top);
    EXPECT_EQ(dirs.Entries()[static_cast<std::size_t>(dirs.ItemIndex())].path, top);
}

TEST_F(DirectoryListBoxTest, EnterOpensWithoutOnDblClick) {
    if (const auto reason = testing::WhySymlinksUnavailable()) GTEST_SKIP() << *reason;
    dirs.UserEnter(IndexOf(testing::Join(docs, "other-link")));
    EXPECT_EQ(events, (std::vector<std::string>{"change"}));
    // The path keeps the link's name and is not replaced by that of its target, top/other.
    EXPECT_EQ(dirs.Directory(), testing::Join(docs, "other-link"));
    EXPECT_EQ(files.Count(), 1u);  // b.txt, through the link
}

TEST_F(DirectoryListBoxTest, AFailingOnDblClickSkipsTheOpening) {
    dirs.OnDblClick = [] { throw Failure("no"); };
    EXPECT_THROW(dirs.UserDoubleClick(IndexOf(top)), Failure);
    EXPECT_EQ(dirs.Directory(), docs);
    // The selection moves before the handler runs, so it stays on top although the folder was not
    // opened.
    EXPECT_EQ(dirs.ItemIndex(), IndexOf(top));
}

TEST_F(DirectoryListBoxTest, UserSelectOnlyMovesTheSelection) {
    dirs.UserSelect(0);
    EXPECT_EQ(dirs.ItemIndex(), 0);
    EXPECT_EQ(peer.itemIndexChanged, 1);
    // Indexes outside the list are ignored and leave the earlier selection.
    dirs.UserSelect(-1);
    dirs.UserSelect(1000);
    EXPECT_EQ(dirs.ItemIndex(), 0);
    EXPECT_EQ(dirs.Directory(), docs);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace velmora
