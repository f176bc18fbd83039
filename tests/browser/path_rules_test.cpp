/*
 * Pins down, with literal inputs and expected results, how path strings are split, joined,
 * resolved and compared under Windows and POSIX rules. The tests create no files or folders:
 * current folders, drives and mount points are passed in as strings. Windows paths are bytes of
 * code page 932, so several cases put a character whose second byte equals a backslash or a letter
 * where a byte-by-byte scan would go wrong. Both splitting tests share one table checker, while
 * the Windows resolving test chains two calls, first making a path absolute and then normalizing
 * it.
 */
#include "browser/path_rules.h"

#include <gtest/gtest.h>

namespace velmora::paths {
namespace {

// "表" is 95 5C and "ソ" is 83 5C in code page 932: their second byte is the backslash.
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";

struct PathCase {
    std::string path;
    std::string lastComponent;
    // True when the last component contains a dot, so "README" counts as a folder and ".profile"
    // as a file; nothing is looked up on disk.
    bool namesFile;
    std::string folderPart;
};

void CheckPathCases(const std::vector<PathCase>& cases, Style style) {
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(LastComponent(c.path, style), c.lastComponent);
        // The last component is a suffix of the path, so its start follows from the sizes:
        // "C:\docs\a.txt" has 13 bytes, "a.txt" has 5, and the start is 8.
        EXPECT_EQ(LastComponentStart(c.path, style), c.path.size() - c.lastComponent.size());
        EXPECT_EQ(NamesFile(c.path, style), c.namesFile);
        EXPECT_EQ(FolderPart(c.path, style), c.folderPart);
    }
}

// The folder part drops its final separator except at a root, where "C:\" keeps it because "C:"
// means the current folder of that drive. A dot in an earlier component, as in "C:\v1.0\notes",
// does not make the path name a file.
TEST(PathRules, WindowsPaths) {
    CheckPathCases(
        {
            {"C:\\docs\\a.txt", "a.txt", true, "C:\\docs"},
            {"C:\\a.txt", "a.txt", true, "C:\\"},
            {"C:\\docs", "docs", false, "C:\\"},
            {"C:\\docs\\README", "README", false, "C:\\docs"},
            {"C:\\docs\\old.set", "old.set", true, "C:\\docs"},
            {"C:\\v1.0\\notes", "notes", false, "C:\\v1.0"},
            {"C:a.txt", "a.txt", true, ""},
            {"\\a.txt", "a.txt", true, "\\"},
            {"\\\\server\\share\\a.txt", "a.txt", true, "\\\\server\\share"},
            // The second byte of a two-byte character is no separator.
            {"C:\\" + kHyo + "\\x.txt", "x.txt", true, "C:\\" + kHyo},
            {"C:\\docs\\" + kHyo + "a.txt", kHyo + "a.txt", true, "C:\\docs"},
            {"C:\\" + kSo + "ft", kSo + "ft", false, "C:\\"},
            {"C:\\docs\\" + kHyo, kHyo, false, "C:\\docs"},
            // "." as a second byte: 81 2E is no character, so 2E stands alone and counts.
            {"C:\\\x81.x", "\x81.x", true, "C:\\"},
            {"", "", false, ""},
        },
        Style::Windows);
}

// A trailing slash leaves an empty last component, so "/home/me/" yields the folder "/home/me" and
// names no file.
TEST(PathRules, PosixPaths) {
    CheckPathCases(
        {
            {"/home/me/a.txt", "a.txt", true, "/home/me"},
            {"/a.txt", "a.txt", true, "/"},
            {"/home", "home", false, "/"},
            {"/home/me/README", "README", false, "/home/me"},
            {"/home/me/old.set", "old.set", true, "/home/me"},
            {"/v1.0/notes", "notes", false, "/v1.0"},
            {"/home/me/", "", false, "/home/me"},
            {"notes.txt", "notes.txt", true, ""},
            {"docs/.profile", ".profile", true, "docs"},
            // A backslash is an ordinary byte of a POSIX name.
            {"/tmp/a\\b", "a\\b", false, "/tmp"},
        },
        Style::Posix);
}

TEST(PathRules, JoinFileNameAddsOneSeparatorUnlessTheFolderEndsInOne) {
    struct Case {
        Style style;
        std::string folder, entry, joined;
    } cases[] = {
        {Style::Windows, "C:\\docs", "a.txt", "C:\\docs\\a.txt"},
        {Style::Windows, "C:\\", "a.txt", "C:\\a.txt"},
        // A folder ending in "表" does not end in a backslash.
        {Style::Windows, "C:\\" + kHyo, "a.txt", "C:\\" + kHyo + "\\a.txt"},
        {Style::Posix, "/home/me", "a.txt", "/home/me/a.txt"},
        {Style::Posix, "/", "a.txt", "/a.txt"},
        {Style::Posix, "", "a.txt", "a.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinFileName(c.folder, c.entry, c.style), c.joined) << c.folder;
}

TEST(PathRules, MakeAbsoluteResolvesRelativePathsLexically) {
    EXPECT_EQ(MakeAbsolute("notes.txt", "/home/me", Style::Posix), "/home/me/notes.txt");
    EXPECT_EQ(MakeAbsolute("./docs/../a.txt", "/home/me", Style::Posix), "/home/me/a.txt");
    // Two of the three ".." use up "/home/me"; the third has nothing left to remove and stays at
    // the root.
    EXPECT_EQ(MakeAbsolute("../../../x", "/home/me", Style::Posix), "/x");
    EXPECT_EQ(MakeAbsolute("docs/", "/", Style::Posix), "/docs");
    EXPECT_EQ(MakeAbsolute("", "/home/me", Style::Posix), "/home/me");
    // A path that is already absolute comes back unchanged, ".." included; removing that is the
    // work of NormalizePath.
    EXPECT_EQ(MakeAbsolute("/etc/../a b.txt", "/home/me", Style::Posix), "/etc/../a b.txt");
}

TEST(PathRules, NormalizePath) {
    EXPECT_EQ(NormalizePath("/", Style::Posix), "/");
    EXPECT_EQ(NormalizePath("//a///b/", Style::Posix), "/a/b");
    EXPECT_EQ(NormalizePath("/a/./b/..", Style::Posix), "/a");
    EXPECT_EQ(NormalizePath("/..", Style::Posix), "/");
    // Only whole components equal to "." or ".." are special; names that merely begin with dots
    // stay.
    EXPECT_EQ(NormalizePath("/a/..b/.c", Style::Posix), "/a/..b/.c");
}

TEST(PathRules, DriveOfIsTheLongestMountPointOnComponentBoundaries) {
    const std::vector<std::string> mounts = {"/", "/media/usb", "/home", "/home/me/nas"};
    EXPECT_EQ(DriveOf("/home/me/a.txt", mounts, Style::Posix), "/home");
    // "/", "/home" and "/home/me/nas" all contain this path; the longest wins, wherever it stands
    // in the list.
    EXPECT_EQ(DriveOf("/home/me/nas/x", mounts, Style::Posix), "/home/me/nas");
    EXPECT_EQ(DriveOf("/home", mounts, Style::Posix), "/home");
    // "/media/usb" is a prefix of the bytes, but the next byte is "2" and not a slash, so only "/"
    // matches.
    EXPECT_EQ(DriveOf("/media/usb2/x", mounts, Style::Posix), "/");
    EXPECT_EQ(DriveOf("/homework", mounts, Style::Posix), "/");
    EXPECT_EQ(DriveOf("/etc", {}, Style::Posix), "/");
}

TEST(PathRules, WindowsFoldersResolveOnTheirDriveOrShare) {
    // The root is that of the path as written, hence empty for "notes.txt" and "\top", which name
    // no drive; the absolute form takes the drive from the current folder.
    struct Case {
        std::string path;
        std::string root;
        std::string absolute;  // MakeAbsolute against C:\work\docs, then NormalizePath
    };
    // Two levels deep, so "..\..\..\x" climbs one step past the root and still gives "C:\x".
    // "C:sub" continues from here because the drive is the same, while "E:sub" starts at the root
    // of E.
    const std::string cwd = "C:\\work\\docs";
    const std::vector<Case> cases = {
        {"c:\\", "C:\\", "C:\\"},
        {"D:\\a\\.\\b\\..\\c\\", "D:\\", "D:\\a\\c"},
        {"d:/a//b/", "D:\\", "D:\\a\\b"},
        {"C:", "C:\\", "C:\\"},
        {"notes.txt", "", "C:\\work\\docs\\notes.txt"},
        {"..\\..\\..\\x", "", "C:\\x"},
        {"\\top", "", "C:\\top"},
        {"C:sub", "C:\\", "C:\\work\\docs\\sub"},
        {"E:sub", "E:\\", "E:\\sub"},
        {"\\\\server\\share\\a\\..\\b", "\\\\server\\share\\", "\\\\server\\share\\b"},
        {"\\\\server\\share", "\\\\server\\share\\", "\\\\server\\share\\"},
        // A backslash that is the second byte of a character separates nothing.
        {"C:\\" + kHyo + "\\" + kSo + "\\..", "C:\\", "C:\\" + kHyo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RootOf(c.path, Style::Windows), c.root);
        EXPECT_EQ(NormalizePath(MakeAbsolute(c.path, cwd, Style::Windows), Style::Windows),
                  c.absolute);
    }
}

TEST(PathRules, PathLevelsRunFromTheRootDown) {
    // Flattens each level to "path|name", so that one comparison checks the order, the count and
    // both fields.
    const auto levels = [](std::string_view path, Style style) {
        std::vector<std::string> shown;
        for (const PathLevel& level : PathLevels(path, style))
            shown.push_back(level.path + "|" + level.name);
        return shown;
    };
    EXPECT_EQ(levels("/", Style::Posix), (std::vector<std::string>{"/|/"}));
    EXPECT_EQ(levels("/home/me", Style::Posix),
              (std::vector<std::string>{"/|/", "/home|home", "/home/me|me"}));
    EXPECT_EQ(levels("C:\\", Style::Windows), (std::vector<std::string>{"C:\\|C:\\"}));
    EXPECT_EQ(
        levels("C:\\" + kSo + "\\b", Style::Windows),
        (std::vector<std::string>{"C:\\|C:\\", "C:\\" + kSo + "|" + kSo, "C:\\" + kSo + "\\b|b"}));
    // Server and share together form one root level, as a drive does; neither is a level of its
    // own.
    EXPECT_EQ(levels("\\\\nas\\docs\\a", Style::Windows),
              (std::vector<std::string>{"\\\\nas\\docs\\|\\\\nas\\docs\\", "\\\\nas\\docs\\a|a"}));
}

TEST(PathRules, WindowsDrivesAndFoldersMatchRegardlessOfTheLettersCase) {
    const std::vector<std::string> drives = {"C:\\", "D:\\"};
    EXPECT_EQ(DriveOf("d:\\games", drives, Style::Windows), "D:\\");
    // A drive missing from the list is still answered, with the root taken from the path itself.
    EXPECT_EQ(DriveOf("Z:\\x", drives, Style::Windows), "Z:\\");
    EXPECT_TRUE(SameFolder("C:\\Docs", "c:\\DOCS", Style::Windows));
    EXPECT_FALSE(SameFolder("/Docs", "/docs", Style::Posix));
    // "ヂ" is 83 61 and "ア" 83 41: their second bytes are "a" and "A", which do not fold there.
    EXPECT_FALSE(SameFolder("C:\\\x83\x61", "C:\\\x83\x41", Style::Windows));
}

TEST(PathRules, CutNameNeverSplitsACharacter) {
    const std::string a = "\xE3\x81\x82";  // "あ" in UTF-8
    struct CutCase {
        std::string name;
        Style style;
        // Bytes left after cutting to at most 255; a character that would cross that limit is
        // dropped whole.
        std::size_t kept;
    };
    // With 254 letters and a three-byte character the limit falls inside the character, so 254
    // bytes stay; with 252 letters it ends exactly at 255 and is kept. In the last two cases byte
    // 255 is 81 either way: 255 of them pair up to 254 and the odd one takes the "y" as its second
    // byte, whereas a leading "x" shifts the pairs to end at 255.
    const CutCase cases[] = {
        {std::string(300, 'x'), Style::Posix, 255},
        {std::string(255, 'x'), Style::Posix, 255},
        {std::string(254, 'x') + a, Style::Posix, 254},
        {std::string(253, 'x') + a, Style::Posix, 253},
        {std::string(252, 'x') + a + "y", Style::Posix, 255},
        // A trail byte of code page 932 can be any byte from 40; only a walk knows the pairs.
        {std::string(254, 'x') + kHyo, Style::Windows, 254},
        {std::string(253, 'x') + kHyo + kHyo, Style::Windows, 255},
        {std::string(255, '\x81') + "y", Style::Windows, 254},
        {"x" + std::string(254, '\x81') + "y", Style::Windows, 255},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name.size());
        EXPECT_EQ(CutName(c.name, 255, c.style), std::string_view(c.name).substr(0, c.kept));
    }
}

}  // namespace
}  // namespace velmora::paths
