/*
 * Checks what a click on a file that cannot be opened does to the form: one error message, while
 * the text, caption and headings already shown stay. The fixture points the file list at a
 * temporary folder with a good and a bad file. The test opens the good file first, so that there
 * is a view to keep, and runs for each way in the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form1.h"
#include "support/fake_platform.h"
#include "support/form_queries.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"

namespace velmora {
namespace {

using testing::UnreadableWay;

class FileClickFailure : public ::testing::TestWithParam<UnreadableWay> {
  protected:
    FileClickFailure() {
        folder.Write("a.txt", "A\r\n\r\nB\r\n");
        folder.Write("bad.txt", "bad\r\n");
        form.FormCreate();
        form.FileListBox1.SetDirectory(folder.path);
    }
    int FileIndex(const std::string& name) const {
        return testing::IndexOfFile(form.FileListBox1, name);
    }

    testing::TempFolder folder;
    // Must stand before the form, which is built from its services and so has to be destroyed
    // first.
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
};

TEST_P(FileClickFailure, IsReportedWithTheFullPathAndLeavesTheViewAsItWas) {
    if (const auto reason = testing::WhyUnavailable(GetParam())) GTEST_SKIP() << *reason;
    form.FileListBox1.UserSelect(FileIndex("a.txt"));
    ASSERT_EQ(form.RichEdit1.Text(), "A\r\n\r\nB\r\n");
    // Cleared so that the 1 expected at the end can only come from the failed click.
    form.AbortFlag = 0;

    const testing::UnreadableFile bad(GetParam(), testing::Join(folder.path, "bad.txt"));
    form.FileListBox1.UserSelect(FileIndex("bad.txt"));

    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_EQ(fake.messageBox.shown[0].text,
              "ﾌｧｲﾙ " + testing::Join(folder.path, "bad.txt は開けません.\n") +
                  testing::CauseOf(GetParam()));
    EXPECT_EQ(fake.messageBox.shown[0].caption, "Velmora ver.1.13");
    EXPECT_TRUE(fake.messageBox.shown[0].error);
    EXPECT_EQ(form.RichEdit1.Text(), "A\r\n\r\nB\r\n");
    EXPECT_EQ(form.Form1.Caption(), "a.txt - Velmora ver.1.13");
    EXPECT_EQ(testing::EntriesOf(form.ListBox1), (std::vector<std::string>{"A", "B"}));
    // The selection moves to the file that failed, although the view still shows a.txt.
    EXPECT_EQ(form.FileListBox1.ItemIndex(), FileIndex("bad.txt"));
    EXPECT_EQ(form.AbortFlag, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, FileClickFailure, ::testing::ValuesIn(testing::kUnreadableWays),
                         testing::UnreadableWayName());

}  // namespace
}  // namespace velmora
