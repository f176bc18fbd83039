#include "browser/folder_reading.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "browser/folder_entries.h"
#include "browser/name_order.h"
#include "browser/path_rules.h"
#include "browser_test_support.h"
#include "platform/failure.h"

namespace velmora {
namespace {

using Names = std::vector<std::string>;

// The system's number for an entry that is not there: ENOENT, or Windows' ERROR_FILE_NOT_FOUND.
#if defined(_WIN32)
constexpr int kNoSuchEntry = 2;
#else
constexpr int kNoSuchEntry = ENOENT;
#endif

// One folder with every kind of entry the file list has to tell apart.
class FolderReadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.MakeFile("readme.txt");
        folder.MakeFile("NOTES.TXT");
        folder.MakeFile("letter.doc");
        folder.MakeFile("Makefile");
        folder.MakeFile(".hidden.txt");
        std::filesystem::permissions(folder.MakeFile("locked.txt"), std::filesystem::perms::none);
        folder.MakeLink("readme.txt", "link.txt");
        folder.MakeFolder("folder.txt");
        folder.MakeLink("folder.txt", "folderlink.txt");
        folder.MakeLink("nowhere", "broken.txt");
        testing::MakeFifo(folder.PathOf("pipe.txt"));
    }
    testing::BrowserFolder folder;
};

TEST_F(FolderReadingTest, EveryPatternIsMatchedOnItsOwnAgainstTheFilesOnly) {
    const struct {
        const char* mask;
        Names names;
    } cases[] = {
        // Hidden, unreadable and linked files count; folders, links to folders, broken links
        // and pipes never.
        {"*.TXT", {".hidden.txt", "link.txt", "locked.txt", "NOTES.TXT", "readme.txt"}},
        {"*.*",
         {".hidden.txt", "letter.doc", "link.txt", "locked.txt", "Makefile", "NOTES.TXT",
          "readme.txt"}},
        {"?AKEFILE", {"Makefile"}},
        // A file that matches two parts is listed twice.
        {"*.DOC;read*;*.TXT",
         {".hidden.txt", "letter.doc", "link.txt", "locked.txt", "NOTES.TXT", "readme.txt",
          "readme.txt"}},
        {"*.HTM", {}},
        {"", {}},
        {";", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadFileList(folder.Path(), c.mask), folder.Made(c.names)) << c.mask;
}

TEST_F(FolderReadingTest, ReadingMakesTheFolderTheCurrentDirectory) {
    ReadFileList(folder.Path(), "*.*");
    EXPECT_EQ(CurrentDirectory(), folder.Path());
}

TEST(FolderReading, AFolderThatCannotBeEnteredNamesItselfAndTheReason) {
    testing::BrowserFolder folder;
    const std::string missing = folder.PathOf("missing");
    const std::string before = CurrentDirectory();
    try {
        ReadFileList(missing, "*.*");
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        const std::string message = failure.what();
        EXPECT_NE(message.find(missing), std::string::npos) << message;
        EXPECT_NE(message.find(FolderErrorText(kNoSuchEntry)), std::string::npos) << message;
    }
    EXPECT_EQ(CurrentDirectory(), before);
    EXPECT_THROW(ReadSubFolders(missing), Failure);
}

TEST(FolderReading, SubFoldersIncludeLinksToFoldersAndDotFolders) {
    testing::BrowserFolder folder;
    folder.MakeFolder("beta");
    folder.MakeFolder("Alpha");
    folder.MakeFolder(".config");
    folder.MakeLink("beta", "gamma");
    folder.MakeFile("file");
    folder.MakeLink("file", "filelink");
    Names names;
    for (const SubFolder& sub : ReadSubFolders(folder.Path())) {
        names.push_back(sub.name);
        EXPECT_FALSE(sub.archive);
    }
    EXPECT_EQ(names, folder.Made({".config", "Alpha", "beta", "gamma"}));
}

#if defined(_WIN32)
// Windows names are UTF-16: a name with a character that code page 932 lacks is listed with
// "〓", and the folder of such a name is still entered and read through that listing.
TEST(FolderReading, ANameOutsideCodePage932IsListedWithGetaAndStillEntered) {
    testing::BrowserFolder folder;
    const std::filesystem::path base = testing::FileSystemPath(folder.Path());
    std::filesystem::create_directory(base / L"한");
    std::ofstream(base / L"한" / L"é.txt") << "x";
    std::ofstream(base / L"日本.txt") << "y";
    const std::string geta = "\x81\xAC";
    const std::vector<SubFolder> subFolders = ReadSubFolders(folder.Path());
    ASSERT_EQ(subFolders.size(), 1u);
    EXPECT_EQ(subFolders[0].name, geta);
    EXPECT_EQ(ReadFileList(folder.Path(), "*.txt"), Names{"\x93\xFA\x96\x7B.txt"});
    const std::string sub = folder.PathOf(geta);
    EXPECT_EQ(ReadFileList(sub, "*.txt"), Names{geta + ".txt"});
    EXPECT_EQ(CurrentDirectory(), sub);
    EXPECT_EQ(KindOfPath(sub), PathKind::Folder);
    EXPECT_EQ(KindOfPath(testing::Join(sub, geta + ".txt")), PathKind::Other);
}

// Windows paths: a drive's root is read as any folder, and the path's levels begin with it.
TEST(FolderReading, TheRootOfTheTemporaryFoldersDriveIsReadAsAFolder) {
    testing::BrowserFolder folder;
    const std::string root = paths::RootOf(folder.Path());
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(root.substr(1), ":\\");
    EXPECT_FALSE(ReadSubFolders(root).empty());
    ReadFileList(root, "*.*");
    EXPECT_EQ(CurrentDirectory(), root);
    const auto levels = paths::PathLevels(folder.Path());
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels.front().path, root);
    EXPECT_EQ(levels.back().path, folder.Path());
}
#endif

TEST(NameOrder, IgnoresLetterCaseAndBreaksTiesByBytes) {
    Names names = {"b.txt",  "Z.txt",  "\xE3\x81\x82.txt", "a.txt", "A.txt",
                   "B2.txt", "_x.txt", "10.txt",           "9.txt"};
    // "A.txt" and "a.txt" are equal without case, so their bytes decide: 0x41 comes before 0x61.
    // "b.txt" precedes "B2.txt" because the dot sorts before the digit. The underscore comes
    // before the digits, which plain byte order would not give.
    SortNames(names);
    // あ.txt after the Latin names; digits compared as characters, not as numbers.
    EXPECT_EQ(names, (Names{"_x.txt", "10.txt", "9.txt", "A.txt", "a.txt", "b.txt", "B2.txt",
                            "Z.txt", "\xE3\x81\x82.txt"}));
}

TEST(NameOrder, NamesThatAreNoValidUtf8StillSortStably) {
    Names names = {"b\xFF", "a\xFE", "a\xFF", "a"};
    SortNames(names);
    EXPECT_EQ(names.front(), "a");
    EXPECT_EQ(names.back(), "b\xFF");
    // Were only the decoded text compared, these two would tie and could come out in either order;
    // the raw bytes settle it, 0xFE before 0xFF.
    EXPECT_LT(names[1], names[2]);  // the two that both read as "a" and U+FFFD
}

}  // namespace
}  // namespace velmora
