/*
 * Checks opening and reading a file through UnsharedFile, and the messages given when opening
 * fails. A parameterized test makes a file unreadable in one way after another and expects an
 * exception that carries the path and the cause. A table ties system error numbers to causes, and
 * the last tests read a file to its end and reopen one after its lock is gone.
 */
#include "viewer/unshared_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <string>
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
    // Has to come before the file is made unreadable, as this way may not be available here.
    // GTEST_SKIP returns from the test at once.
    if (const auto reason = testing::WhyUnavailable(GetParam())) GTEST_SKIP() << *reason;
    const std::string path = folder.Write("bad.txt", "text\r\n");
    // Must stay alive while the file is opened: with the Locked way, the file opens again once
    // this object is gone.
    const testing::UnreadableFile bad(GetParam(), path);
    try {
        UnsharedFile file(path);
        ADD_FAILURE() << "opened";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.what(), CannotOpenFileMessage(path));
        EXPECT_EQ(failure.Cause(), testing::CauseOf(GetParam()));
        EXPECT_EQ(ReportText(failure),
                  CannotOpenFileMessage(path) + ".\n" + testing::CauseOf(GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, UnsharedFileRefuses, ::testing::ValuesIn(testing::kEveryUnreadableWay),
                         testing::UnreadableWayName());

TEST(FileOpenFailure, NamesTheCauseOfEverySystemErrorAndTheSystemsOwnMessageForTheRest) {
    const std::pair<int, const char*> cases[] = {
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
    for (const auto& [error, cause] : cases) {
        const FileOpenFailure failure = FileOpenFailureFor("/a", error);
        EXPECT_EQ(ReportText(failure), "ﾌｧｲﾙ /a は開けません.\n" + std::string(cause)) << error;
        // Naming changes the name in the message and keeps the cause.
        EXPECT_EQ(ReportText(failure.Naming("a")), "ﾌｧｲﾙ a は開けません.\n" + std::string(cause))
            << error;
    }
    EXPECT_EQ(ReportText(Failure("行を挿入できません")), "行を挿入できません.");
    EXPECT_EQ(ReportText(std::bad_alloc()), "メモリが不足しています.");
}

TEST(UnsharedFile, ReadsARegularFileToItsEnd) {
    testing::TempFolder folder;
    UnsharedFile file(folder.Write("a.txt", "abcdef"));
    EXPECT_EQ(file.Size(), 6);
    char bytes[4];
    EXPECT_EQ(file.Read(bytes, 4), 4u);
    // Only two bytes are left, so the rest of the buffer is not part of this reading. The next one
    // gives 0, which marks the end.
    EXPECT_EQ(file.Read(bytes, 4), 2u);
    EXPECT_EQ(std::string(bytes, 2), "ef");
    EXPECT_EQ(file.Read(bytes, 4), 0u);
}

TEST(UnsharedFile, OpensALockedFileOnceTheOtherHolderLetsGo) {
    testing::TempFolder folder;
    const std::string path = folder.Write("a.txt", "abc");
    {
        const testing::UnreadableFile locked(UnreadableWay::Locked, path);
        // The braces matter: as a statement, UnsharedFile(path); would declare a new variable
        // called path instead of opening the file.
        EXPECT_THROW(UnsharedFile{path}, Failure);
    }
    EXPECT_EQ(UnsharedFile(path).Size(), 3);
}

}  // namespace
}  // namespace velmora
