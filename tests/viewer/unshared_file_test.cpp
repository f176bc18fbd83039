/*
 * Checks how files are opened and read, and how a failed open is reported. The first suite makes a
 * file unreadable in one way per parameter, tries to open it and compares the thrown failure's
 * message, cause and full report. The cause wording is then checked straight from error numbers,
 * with no file involved. The remaining tests open real files in a temporary folder and read them
 * through a buffer smaller than the content, or retry after a lock ends.
 */
#include "viewer/unshared_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "platform/failure.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"

namespace velmora {
namespace {

using testing::UnreadableWay;

class UnsharedFileRefuses : public ::testing::TestWithParam<UnreadableWay> {
  protected:
    testing::TempFolder folder;
};

TEST_P(UnsharedFileRefuses, WithTheMessageNamingThePathAndTheCause) {
    if (const auto reason = testing::WhyUnavailable(GetParam())) GTEST_SKIP() << *reason;
    const std::string path = folder.Write("bad.txt", "text\r\n");
    // Must outlive the open below. As a local it is destroyed before the fixture's folder, so the
    // file is still there when it goes.
    const testing::UnreadableFile bad(GetParam(), path);
    try {
        UnsharedFile file(path);
        // Without this, an open that succeeds would let the test pass, since the checks sit only
        // in the handler.
        ADD_FAILURE() << "opened";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.what(), CannotOpenFileMessage(path));
        EXPECT_EQ(failure.Cause(), testing::CauseOf(GetParam()));
        EXPECT_EQ(ReportText(failure),
                  CannotOpenFileMessage(path) + ".\n" + testing::CauseOf(GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, UnsharedFileRefuses,
                         ::testing::ValuesIn(testing::kEveryUnreadableWay),
                         testing::UnreadableWayName());

TEST(FileOpenFailure, NamesTheCauseOfEverySystemErrorAndTheSystemsOwnMessageForTheRest) {
#if defined(_WIN32)
    // GetLastError's numbers; the text of any other is the system's own (wine's differ from
    // Windows' own).
    const std::string other = std::system_category().message(20);  // ERROR_BAD_UNIT
    const std::pair<int, std::string> cases[] = {
        {2, "見つかりません"},               // ERROR_FILE_NOT_FOUND
        {3, "見つかりません"},               // ERROR_PATH_NOT_FOUND
        {123, "見つかりません"},             // ERROR_INVALID_NAME
        {32, "他のプログラムが使用中です"},  // ERROR_SHARING_VIOLATION
        {33, "他のプログラムが使用中です"},  // ERROR_LOCK_VIOLATION
        {5, "読み取りの権限がありません"},   // ERROR_ACCESS_DENIED
        {8, "メモリが不足しています"},       // ERROR_NOT_ENOUGH_MEMORY
        {14, "メモリが不足しています"},      // ERROR_OUTOFMEMORY
        {20, other},
    };
#else
    // EIO stands for the errors without a Japanese wording; its expected text is the C library's,
    // here as glibc spells it in English.
    const std::pair<int, std::string> cases[] = {
        {ENOENT, "見つかりません"},
        {ENOTDIR, "見つかりません"},
        {EISDIR, "フォルダです"},
        {EWOULDBLOCK, "他のプログラムが使用中です"},
        {EACCES, "読み取りの権限がありません"},
        {EPERM, "読み取りの権限がありません"},
        {EFBIG, "大きすぎます（2 GB まで）"},
        {ENOMEM, "メモリが不足しています"},
        {EIO, "Input/output error"},
    };
#endif
    for (const auto& [error, cause] : cases) {
        const FileOpenFailure failure = FileOpenFailureFor("/a", error);
        EXPECT_EQ(ReportText(failure), "ﾌｧｲﾙ /a は開けません.\n" + cause) << error;
        // Naming changes the path shown and must keep the cause.
        EXPECT_EQ(ReportText(failure.Naming("a")), "ﾌｧｲﾙ a は開けません.\n" + cause) << error;
    }
    // With no cause, the report ends at the full stop, with no second line.
    EXPECT_EQ(ReportText(Failure("行を挿入できません")), "行を挿入できません.");
    EXPECT_EQ(ReportText(std::bad_alloc()), "メモリが不足しています.");
}

#if defined(_WIN32)
// A file whose name code page 932 lacks, as the folder lists it ("〓.txt"), opens all the same.
TEST(UnsharedFile, OpensANameListedWithGeta) {
    testing::TempFolder folder;
    std::ofstream(testing::FileSystemPath(folder.path) / L"한.txt", std::ios::binary) << "kr";
    UnsharedFile file(testing::Join(folder.path, "\x81\xAC.txt"));
    char bytes[4];
    EXPECT_EQ(file.Read(bytes, 4), 2u);
    EXPECT_EQ(std::string(bytes, 2), "kr");
}
#endif

TEST(UnsharedFile, ReadsARegularFileToItsEnd) {
    testing::TempFolder folder;
    UnsharedFile file(folder.Write("a.txt", "abcdef"));
    EXPECT_EQ(file.Size(), 6);
    char bytes[4];
    EXPECT_EQ(file.Read(bytes, 4), 4u);
    EXPECT_EQ(file.Read(bytes, 4), 2u);
    // The short read fills only the first two bytes; the other two still hold "cd" from the read
    // before.
    EXPECT_EQ(std::string(bytes, 2), "ef");
    EXPECT_EQ(file.Read(bytes, 4), 0u);
}

TEST(UnsharedFile, OpensALockedFileOnceTheOtherHolderLetsGo) {
    testing::TempFolder folder;
    const std::string path = folder.Write("a.txt", "abc");
    {
        const testing::UnreadableFile locked(UnreadableWay::Locked, path);
        // The braces matter: UnsharedFile(path) as a statement would declare a new variable called
        // path instead of opening the file.
        EXPECT_THROW(UnsharedFile{path}, Failure);
    }
    EXPECT_EQ(UnsharedFile(path).Size(), 3);
}

}  // namespace
}  // namespace velmora
