#include "browser/folder_reading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "browser/name_order.h"
#include "browser_test_support.h"
#include "platform/failure.h"

namespace velmora {
namespace {

using Names = std::vector<std::string>;

// One folder with every kind of entry the file list has to tell apart.
class FolderReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.MakeFile("readme.txt");
        folder.MakeFile("NOTES.TXT");
        folder.MakeFile("letter.doc");
        folder.MakeFile("Makefile");
        folder.MakeFile(".hidden.txt");
        ::chmod(folder.MakeFile("locked.txt").c_str(), 0);
        folder.MakeLink("readme.txt", "link.txt");
        folder.MakeFolder("folder.txt");
        folder.MakeLink("folder.txt", "folderlink.txt");
        folder.MakeLink("nowhere", "broken.txt");
        ::mkfifo(folder.PathOf("pipe.txt").c_str(), 0644);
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
    for (const auto& c : cases) EXPECT_EQ(ReadFileList(folder.Path(), c.mask), c.names) << c.mask;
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
        EXPECT_NE(message.find(std::strerror(ENOENT)), std::string::npos) << message;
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
    EXPECT_EQ(names, (Names{".config", "Alpha", "beta", "gamma"}));
}

TEST(NameOrder, IgnoresLetterCaseAndBreaksTiesByBytes) {
    Names names = {"b.txt",  "Z.txt",  "\xE3\x81\x82.txt", "a.txt", "A.txt",
                   "B2.txt", "_x.txt", "10.txt",           "9.txt"};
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
    EXPECT_LT(names[1], names[2]);  // the two that both read as "a" and U+FFFD
}

}  // namespace
}  // namespace velmora
