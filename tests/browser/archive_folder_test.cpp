/*
 * Exercises the reading of archives as if they were folders: listing their sub-folders and files,
 * telling what kind a path is, and reading an entry as text or bytes. The fixture builds a folder
 * of small archives, and its tests ask about paths that run on past an archive's name. SetUp
 * records that folder and redirects the temporary folder to an empty one; TearDown checks both, so
 * a reading that leaves files behind fails its test. The last two tests stand outside the fixture,
 * one because it rewrites its archive, the other because it reads from memory.
 */
#include "browser/archive_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "browser/archive_reader.h"
#include "browser/folder_reading.h"
#include "browser_test_support.h"
#include "platform/failure.h"
#include "support/archive_bytes.h"
#include "support/scratch_temp.h"
#include "support/temp_folder.h"

namespace velmora {
namespace {

using Names = std::vector<std::string>;
using testing::Member;

// Code page 932 names: 日本語, 読んでね.txt, 資料, 表.txt (表's second byte is "\"), 한국어 as
// the mark that stands for characters code page 932 lacks.
const std::string kNihongo = "\x93\xFA\x96\x7B\x8C\xEA";
const std::string kYondene = "\x93\xC7\x82\xF1\x82\xC5\x82\xCB.txt";
const std::string kShiryou = "\x8E\x91\x97\xBF";
const std::string kHyou = "\x95\x5C.txt";
// Each of the three Korean characters becomes one two-byte mark, so the nine UTF-8 bytes of the
// name turn into six, while the ASCII ending is kept.
const std::string kMarks = "\x81\xAC\x81\xAC\x81\xAC.txt";

std::vector<std::string> SubFolderNames(const std::string& folder) {
    Names names;
    for (const SubFolder& sub : ReadSubFolders(folder)) names.push_back(sub.name);
    return names;
}

// What refusal reading a file gives, or nothing when it reads.
std::optional<OpenRefusal> RefusalOf(const std::function<void()>& read) {
    // Any exception other than a FileOpenFailure passes through and fails the calling test, so
    // another kind of failure is not mistaken for a refusal.
    try {
        read();
    } catch (const FileOpenFailure& failure) {
        return failure.Refusal();
    }
    return std::nullopt;
}

// Everything of a folder tree that a reading could change: the names, sizes and times.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> Snapshot(
    const std::string& root) {
    // Folders are entered with size 0, because file_size has no portable meaning for them; their
    // write times still count. The root itself is not among the entries, as the iterator yields
    // what lies below it.
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                        entry.last_write_time()};
    return files;
}

// A folder of the archives the viewer meets, made by the test; every test checks at its end that
// reading them changed nothing on disk, there or in the temporary folder.
class ArchiveFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Write("sjis.zip", testing::StoredZip(
                              {{kNihongo + "/" + kYondene, "one\ntwo\n"}, {"top.txt", "top\r\n"}}));
        Write("utf8.zip",
              testing::StoredZip({{"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.txt", "korean\n"},
                                  {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "japanese\n"}},
                                 testing::kZipUtf8Name));
        // A name stored in another code page, with its Unicode form in the extra field.
        Write("upath.zip",
              testing::StoredZip({{"old.txt", "field\n",
                                   testing::UnicodePathField(
                                       "old.txt", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.txt")}}));
        // The first path ends in the bytes 5C 95 5C before ".txt": the first 5C is the separator,
        // the second belongs to the character. The lone \r and \n are there to be turned into \r\n
        // when read as text.
        Write("old.lzh", testing::StoredLzh({{kShiryou + "\\" + kHyou, "lzh0\r"},
                                             {kShiryou + "\\" + kYondene, "lzh2\n"},
                                             {"readme.txt", "top\n"}}));
        Write("names.7z",
              testing::WrittenArchive(
                  "7zip", "",
                  {{"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.txt", "7z\n"}, {"docs/a.txt", "a\n"}}));
        Write("tree.tar.gz",
              testing::WrittenArchive("ustar", "gzip", {{"a/b/c.txt", "c\n"}, {"a/d.txt", "d\n"}}));
        // The flag marks the entry as encrypted while its name stays readable, so it can be listed
        // though its content is refused.
        Write("locked.zip", testing::StoredZip({{"secret.txt", "xxxxxxxxxxxxxxxxxxxxxxxx"}},
                                               testing::kZipEncrypted));
        // Cutting at 2000 bytes loses more than half of the 4000 data bytes and also the central
        // directory, which a zip keeps at its end. The entry must still be found, since reading it
        // is expected to give kDamaged and not kMissing.
        const std::string whole = testing::StoredZip({{"cut.txt", std::string(4000, 'x')}});
        Write("truncated.zip", whole.substr(0, 2000));
        Write("bomb.zip", testing::ZipBomb(8u << 20, 100));
        Write("outer.zip",
              testing::StoredZip(
                  {{"inner.zip", testing::StoredZip({{"x.txt", "x\n"}})}, {"b.txt", "b\n"}}));
        Write("fake.zip", "this is no archive\r\n");
        Write("plain.txt", "plain\r\n");
        folder.MakeFolder("sub");
        // Taken after the last write, since a file added or rewritten later would count as a
        // change in TearDown.
        before = Snapshot(folder.Path());
        // A reader that unpacked to a temporary folder would do it here.
        scratchTemp.emplace(scratch.path);
    }
    void TearDown() override {
        scratchTemp.reset();
        EXPECT_EQ(Snapshot(folder.Path()), before);
        EXPECT_TRUE(std::filesystem::is_empty(scratch.path));
    }
    void Write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the line ends as given on Windows too. The stream is a temporary, so
        // the file is closed when the statement ends and can be read right after.
        std::ofstream(folder.PathOf(name), std::ios::binary) << bytes;
    }
    std::string Text(const std::string& path) {
        // The path must lead into an archive, as the result of FindArchivePath is dereferenced.
        // The string is built while the temporary that ReadArchiveText returned still lives.
        return std::string(ReadArchiveText(*FindArchivePath(folder.PathOf(path))).text.Bytes());
    }

    testing::BrowserFolder folder;
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> before;
    testing::TempFolder scratch;
    std::optional<testing::ScratchTempFolder> scratchTemp;
};

TEST_F(ArchiveFolderTest, ArchivesStandAmongTheSubFoldersDecidedByTheirContent) {
    // Comparing the whole map also shows what is absent: fake.zip and plain.txt are no
    // sub-folders. The eight files that "*.ZIP" finds below are the seven zips of this map and
    // fake.zip, so the mask ignores case.
    std::map<std::string, bool> shown;
    for (const SubFolder& sub : ReadSubFolders(folder.Path())) shown[sub.name] = sub.archive;
    EXPECT_EQ(shown, (std::map<std::string, bool>{{"bomb.zip", true},
                                                  {"locked.zip", true},
                                                  {"names.7z", true},
                                                  {"old.lzh", true},
                                                  {"outer.zip", true},
                                                  {"sjis.zip", true},
                                                  {"sub", false},
                                                  {"tree.tar.gz", true},
                                                  {"truncated.zip", true},
                                                  {"upath.zip", true},
                                                  {"utf8.zip", true}}));
    // The archives are files of the folder as well; the one that only looks like one is a file
    // only.
    EXPECT_EQ(ReadFileList(folder.Path(), "*.ZIP").size(), 8u);
    EXPECT_EQ(KindOfPath(folder.PathOf("fake.zip")), PathKind::Other);
    EXPECT_EQ(KindOfPath(folder.PathOf("sjis.zip")), PathKind::Folder);
}

TEST_F(ArchiveFolderTest, NamesAreTheStoredShiftJisBytesAndFoldersComeFromThePaths) {
    const std::string zip = folder.PathOf("sjis.zip");
    // The test stored no entry for this folder; it follows from the path of the file in it.
    EXPECT_EQ(SubFolderNames(zip), Names{kNihongo});
    EXPECT_EQ(ReadFileList(zip, "*.*"), Names{"top.txt"});
    EXPECT_EQ(ReadFileList(zip + "/" + kNihongo, "*.TXT"), Names{kYondene});
    // Reading the file list keeps the rule that its folder's place on disk is current.
    EXPECT_EQ(CurrentDirectory(), folder.Path());
    EXPECT_EQ(Text("sjis.zip/" + kNihongo + "/" + kYondene), "one\r\ntwo\r\n");
    EXPECT_EQ(KindOfPath(zip + "/" + kNihongo), PathKind::Folder);
    EXPECT_EQ(KindOfPath(zip + "/" + kNihongo + "/" + kYondene), PathKind::Other);
    EXPECT_EQ(KindOfPath(zip + "/missing"), PathKind::Missing);
    // A folder missing from the archive is a failure, not an empty list.
    EXPECT_THROW(ReadSubFolders(zip + "/missing"), Failure);
}

TEST_F(ArchiveFolderTest, NamesMarkedAsUnicodeAreConvertedWithAMarkForWhatShiftJisLacks) {
    const std::string zip = folder.PathOf("utf8.zip");
    // The Japanese name is expected first although it is stored second and its first byte, 0x93,
    // is above the mark's 0x81. The list is thus neither in stored order nor in that of the
    // converted bytes.
    EXPECT_EQ(ReadFileList(zip, "*.*"), (Names{kNihongo + ".txt", kMarks}));
    EXPECT_EQ(Text("utf8.zip/" + kMarks), "korean\r\n");
    EXPECT_EQ(Text("utf8.zip/" + kNihongo + ".txt"), "japanese\r\n");
    // The name in the extra field wins, so old.txt is not listed.
    EXPECT_EQ(ReadFileList(folder.PathOf("upath.zip"), "*.*"), Names{kMarks});
    EXPECT_EQ(Text("upath.zip/" + kMarks), "field\r\n");
    const std::string sevenZip = folder.PathOf("names.7z");
    EXPECT_EQ(ReadFileList(sevenZip, "*.*"), Names{kMarks});
    EXPECT_EQ(SubFolderNames(sevenZip), Names{"docs"});
    EXPECT_EQ(Text("names.7z/" + kMarks), "7z\r\n");
    EXPECT_EQ(Text("names.7z/docs/a.txt"), "a\r\n");
}

TEST_F(ArchiveFolderTest,
       LzhNamesOfBothHeaderLevelsKeepTheirBytesAlsoWhereASecondByteIsABackslash) {
    const std::string lzh = folder.PathOf("old.lzh");
    EXPECT_EQ(SubFolderNames(lzh), Names{kShiryou});
    EXPECT_EQ(ReadFileList(lzh, "*.*"), Names{"readme.txt"});
    // Splitting the stored path byte by byte would cut the first name in two, into a folder "\x95"
    // and a file ".txt". A separator must therefore be looked for by whole characters.
    EXPECT_EQ(ReadFileList(lzh + "/" + kShiryou, "*.*"), (Names{kHyou, kYondene}));
    EXPECT_EQ(Text("old.lzh/" + kShiryou + "/" + kHyou), "lzh0\r\n");
    EXPECT_EQ(Text("old.lzh/" + kShiryou + "/" + kYondene), "lzh2\r\n");
}

TEST_F(ArchiveFolderTest, ACompressedTarWithoutFolderEntriesHasItsFolders) {
    const std::string tar = folder.PathOf("tree.tar.gz");
    // The tar was given two files, a/b/c.txt and a/d.txt. Folder a comes from both paths but is
    // listed once, and b appears one level further down.
    EXPECT_EQ(SubFolderNames(tar), Names{"a"});
    EXPECT_EQ(ReadFileList(tar, "*.*"), Names{});
    EXPECT_EQ(SubFolderNames(tar + "/a"), Names{"b"});
    EXPECT_EQ(ReadFileList(tar + "/a", "*.*"), Names{"d.txt"});
    EXPECT_EQ(Text("tree.tar.gz/a/b/c.txt"), "c\r\n");
}

TEST_F(ArchiveFolderTest, AnArchiveInsideAnArchiveIsAFile) {
    const std::string outer = folder.PathOf("outer.zip");
    EXPECT_EQ(SubFolderNames(outer), Names{});
    EXPECT_EQ(ReadFileList(outer, "*.*"), (Names{"b.txt", "inner.zip"}));
    EXPECT_EQ(KindOfPath(outer + "/inner.zip"), PathKind::Other);
    EXPECT_EQ(KindOfPath(outer + "/inner.zip/x.txt"), PathKind::Missing);
    // The inner archive comes out byte for byte. It can be compared with a newly built one because
    // StoredZip gives the same bytes for the same members.
    EXPECT_EQ(ReadArchiveBytes(*FindArchivePath(outer + "/inner.zip"), 0).View(),
              testing::StoredZip({{"x.txt", "x\n"}}));
}

TEST_F(ArchiveFolderTest, EntriesThatCannotBeReadAreRefusedWithTheirCause) {
    const struct {
        const char* path;
        OpenRefusal refusal;
    } cases[] = {
        {"locked.zip/secret.txt", OpenRefusal::kEncrypted},
        {"truncated.zip/cut.txt", OpenRefusal::kDamaged},
        // The bomb's entry claims 100 bytes and holds 8 MiB: it is stopped at the 101st.
        {"bomb.zip/bomb.txt", OpenRefusal::kDamaged},
        {"sjis.zip/missing.txt", OpenRefusal::kMissing},
        {"tree.tar.gz/a", OpenRefusal::kFolder},
    };
    // Text and raw bytes must be refused for the same cause. FindArchivePath has to give a result
    // even for the missing entry, so the refusal comes from the reading.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RefusalOf([&] { Text(c.path); }), c.refusal);
        EXPECT_EQ(RefusalOf([&] { ReadArchiveBytes(*FindArchivePath(folder.PathOf(c.path)), 0); }),
                  c.refusal);
    }
    // Should nothing be thrown here, the block would pass silently, but the loop above has then
    // already failed on the same path.
    try {
        Text("locked.zip/secret.txt");
    } catch (const FileOpenFailure& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  CannotOpenFileMessage(folder.PathOf("locked.zip/secret.txt")));
        EXPECT_EQ(failure.Cause(), "暗号化されています");
    }
}

// The second write replaces the file with a longer one, so the size differs even if both writes
// get the same file time. A listing kept from the first read would lack two.txt.
TEST(ArchiveFolder, AnArchiveWrittenAgainIsListedAgain) {
    testing::BrowserFolder folder;
    const std::string zip = folder.PathOf("a.zip");
    std::ofstream(zip, std::ios::binary) << testing::StoredZip({{"one.txt", "1"}});
    EXPECT_EQ(ReadFileList(zip, "*.*"), Names{"one.txt"});
    std::ofstream(zip, std::ios::binary) << testing::StoredZip({{"one.txt", "1"}, {"two.txt", "2"}});
    EXPECT_EQ(ReadFileList(zip, "*.*"), (Names{"one.txt", "two.txt"}));
}

TEST(ArchiveReader, AnEntryLargerThanTheLimitIsRefusedBeforeItIsRead) {
    // The entry holds four bytes but claims 0xFFFFFFF0, about 4 GiB. That is just below
    // 0xFFFFFFFF, the value by which a zip refers to its zip64 field for the size.
    const std::string zip = testing::StoredZip({{"huge.txt", "tiny"}}, 0, 0xFFFFFFF0);
    // Serves the archive from memory: it copies what remains from offset, at most count bytes, and
    // returns that number, which is 0 at the end. The offset must not pass the size, since the
    // subtraction is unsigned. The lambda refers to zip, which has to outlive it.
    const ArchiveBytes bytes{zip.size(), [&](char* into, std::size_t count, std::uint64_t offset) {
                                 const std::size_t n =
                                     std::min<std::size_t>(count, zip.size() - offset);
                                 std::memcpy(into, zip.data() + offset, n);
                                 return n;
                             }};
    const ArchiveListing listing = ListArchive(bytes, "huge.zip");
    // Listing succeeds despite the claimed size; the refusal belongs to reading the entry. The
    // assertion stops the test here because index 0 is used next.
    ASSERT_EQ(listing.entries.size(), 1u);
    // Set by the callback that would receive the content, so it tells a refusal made beforehand
    // from one made midway.
    bool read = false;
    EXPECT_EQ(RefusalOf([&] {
                  ReadArchiveEntry(bytes, listing, 0, "huge.zip",
                                   [&](const PieceReader&, std::int64_t) { read = true; });
              }),
              OpenRefusal::kTooLarge);
    EXPECT_FALSE(read);
}

}  // namespace
}  // namespace velmora
