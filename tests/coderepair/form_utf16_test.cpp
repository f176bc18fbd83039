// The UTF-16 repair as the window runs it: offered by the bar, read again from the file, and
// the bar of a file that is no text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/form1.h"
#include "coderepair/repair_test_support.h"
#include "coderepair/repair_window_test.h"
#include "platform/screen.h"
#include "support/fake_platform.h"
#include "support/iconv_converter.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"

namespace velmora {
namespace {

using platform::crDefault;
using platform::crHourGlass;
using testing::Hex;
using testing::ToHex;

// Encodings named with LE or BE write no byte-order mark, so a test that wants one puts U+FEFF in
// front of the text itself.
std::string Utf16(const char* encoding, const std::string& utf8) {
    testing::Iconv converter(encoding, "UTF-8");
    return converter(utf8).value();
}

// あい, a blank line and 漢字, with CR LF breaks and with lone LFs, and in Shift-JIS.
const std::string kCrLf = "あい\r\n\r\n漢字\r\n";
// Expects the same result as kCrLf: the repair must turn each lone LF into 0D 0A.
const std::string kLf = "あい\n\n漢字\n";
const char* const kRepaired = "82 A0 82 A2 0D 0A 0D 0A 8A BF 8E 9A 0D 0A";

class Utf16CommandTest : public testing::RepairWindowTest {
  protected:
    // Writes the file and opens it in the window as one event. The path is returned because the
    // repair reads the file again and the tests compare or disable it later.
    std::string Show(const std::string& name, const std::string& bytes) {
        const std::string path = folder.Write(name, bytes);
        fake.Dispatch([&] { form.ShowFile(path); });
        return path;
    }
};

// The repair cannot work from the shown text, because zero bytes are dropped when a file is shown.
// A line break stored as 0D 00 0A 00 appears as 0D 0A, and the two-byte units can no longer be
// found.
TEST_F(Utf16CommandTest, AUtf16FileOffersTheRepairWhichReadsTheFileAgainAndListsItsHeadings) {
    // Covers both byte orders with and without a mark, so the order must also be found from the
    // text alone.
    const std::string files[] = {
        Utf16("UTF-16LE", "\uFEFF" + kCrLf),
        Utf16("UTF-16BE", "\uFEFF" + kCrLf),
        Utf16("UTF-16LE", kCrLf),
        Utf16("UTF-16BE", kLf),
    };
    for (const std::string& bytes : files) {
        const std::string path = Show("wide.txt", bytes);
        ASSERT_TRUE(form.InfoBar1.Visible()) << ToHex(bytes);
        EXPECT_EQ(form.InfoBar1.Text(), "この文書は UTF-16 で書かれているようです。");
        EXPECT_EQ(form.InfoBar1.ButtonCaption(), "ShiftJIS に変換");
        // One window serves all four files, so the history is emptied here and the check below
        // sees only the two cursor changes of the repair.
        fake.screen.history.clear();
        fake.Dispatch([&] { form.InfoBar1.ClickButton(); });
        EXPECT_EQ(Shown(), kRepaired) << ToHex(bytes);
        EXPECT_EQ(Headings(), (std::vector<std::string>{"82 A0 82 A2", "8A BF 8E 9A"}));
        EXPECT_EQ(form.ListMode, lmHeadings);
        EXPECT_FALSE(form.InfoBar1.Visible());
        EXPECT_EQ(fake.screen.history, (std::vector<int>{crHourGlass, crDefault}));
        EXPECT_TRUE(fake.messageBox.shown.empty());
        std::ifstream file(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), bytes)
            << "the file stays as it was";
    }
}

TEST_F(Utf16CommandTest, FollowsTheUtf8RepairAndIsEnabledWhileAFileIsShown) {
    const auto& items = form.Edit1->Items();
    // Finds the item by identity. If it were missing, utf1 would equal the size and the assertion
    // would stop the test before the next item is read.
    std::size_t utf1 = 0;
    while (utf1 < items.size() && items[utf1].get() != form.UTF1) ++utf1;
    ASSERT_LT(utf1 + 1, items.size());
    EXPECT_EQ(items[utf1 + 1].get(), form.UTF2);
    const std::string caption = form.UTF2->Caption();
    // Only the start and the end of the caption are fixed; what stands between the brackets is
    // left open.
    EXPECT_TRUE(caption.starts_with("文字化け（")) << caption;
    EXPECT_TRUE(caption.ends_with("） UTF-16 を ShiftJIS に変換")) << caption;
    EXPECT_TRUE(form.UTF2->RadioItem());
    EXPECT_EQ(form.UTF2->GroupIndex(), form.UTF1->GroupIndex());

    EXPECT_FALSE(form.UTF2->Enabled()) << "the welcome text has no file";
    const std::string welcome = form.RichEdit1.Text();
    // Choosing the disabled command must leave the welcome text alone, as there is no file to
    // read.
    Choose(&TForm1::UTF2);
    EXPECT_EQ(form.RichEdit1.Text(), welcome);
    Show("wide.txt", Utf16("UTF-16LE", kCrLf));
    EXPECT_TRUE(form.UTF2->Enabled());
    // A Shift-JIS file can be read as UTF-16 too: the command converts whatever it is given.
    Show("sjis.txt", Hex("82 A0 0D 0A"));
    EXPECT_TRUE(form.UTF2->Enabled());
    fake.Dispatch([&] { form.NoSelectedFile(); });
    EXPECT_FALSE(form.UTF2->Enabled()) << "the no-file text has no file";
}

// Runs the failure test once for each way of making a file unreadable.
class Utf16CommandFailure : public Utf16CommandTest,
                            public ::testing::WithParamInterface<testing::UnreadableWay> {};

TEST_P(Utf16CommandFailure, OnAFileThatCannotBeReadAgainSaysSoAndKeepsTheText) {
    // Some ways do not work in each environment, and those are skipped instead of failing.
    if (const auto reason = testing::WhyUnavailable(GetParam())) GTEST_SKIP() << *reason;
    const std::string path = Show("wide.txt", Utf16("UTF-16LE", "\uFEFF" + kCrLf));
    const std::string shown = form.RichEdit1.Text();
    const std::vector<std::string> headings = Headings();
    // Comes after Show, which still has to write and load the file, and after the text and
    // headings are saved for comparison.
    const testing::UnreadableFile gone(GetParam(), path);
    Choose(&TForm1::UTF2);
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_EQ(fake.messageBox.shown[0].text,
              "ﾌｧｲﾙ " + path + " は開けません.\n" + testing::CauseOf(GetParam()));
    EXPECT_EQ(form.RichEdit1.Text(), shown);
    EXPECT_EQ(Headings(), headings);
    // The hourglass must be taken back although the repair failed.
    EXPECT_EQ(fake.screen.history, (std::vector<int>{crHourGlass, crDefault}));
}

INSTANTIATE_TEST_SUITE_P(Ways, Utf16CommandFailure, ::testing::ValuesIn(testing::kUnreadableWays),
                         testing::UnreadableWayName{});

TEST_F(Utf16CommandTest, AFileClickedDuringTheRepairAbortsItAndTheClickedFileStaysShown) {
    const std::string other = folder.Write("other.txt", "ABC\r\n\r\nDEF\r\n");
    Show("wide.txt", Utf16("UTF-16LE", "\uFEFF" + kCrLf));
    // The navigation happens in the second pump, while the repair is running. The repair is
    // aborted before the other file is shown, so when the pump returns it must not write its text
    // or headings over the new ones.
    fake.app.PostAtPump(2, [&] {
        form.AbortRepairs();
        form.ShowFile(other);
    });
    Choose(&TForm1::UTF2);
    EXPECT_EQ(form.RichEdit1.Text(), "ABC\r\n\r\nDEF\r\n");
    EXPECT_EQ(Headings(), (std::vector<std::string>{"41 42 43", "44 45 46"}));
    EXPECT_EQ(fake.screen.history, (std::vector<int>{crHourGlass, crDefault}));
}

TEST_F(Utf16CommandTest, AFileThatIsNoTextOpensWithABarThatOffersNothing) {
    // The three samples fail as text in different ways: a program header with many zero bytes,
    // Shift-JIS with a single zero byte, and control characters with no zero byte at all. The
    // first needs an explicit length because of its zeros, and its literal is split after 7F
    // because the "E" would otherwise be read as another hex digit.
    const std::string binaries[] = {
        std::string("\x7F"
                    "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3E\0",
                    20),
        Hex("82 A0 00 82 A2 0D 0A"),
        std::string(200, '\x01'),
    };
    for (const std::string& bytes : binaries) {
        Show("data.bin", bytes);
        ASSERT_TRUE(form.InfoBar1.Visible()) << ToHex(bytes);
        EXPECT_EQ(form.InfoBar1.Text(), "このファイルはテキストではないようです。");
        EXPECT_FALSE(form.InfoBar1.HasButton());
        const std::string shown = form.RichEdit1.Text();
        std::string withoutNul = bytes;
        std::erase(withoutNul, '\0');
        // Zero bytes are dropped and the rest is shown unchanged: of the 20 header bytes 11 are
        // zero, so 9 remain.
        EXPECT_EQ(shown, testing::Hex(ToHex(withoutNul))) << "it opens as before";
        // The bar is still open but has no button, so a click there must change nothing.
        form.InfoBar1.ClickButton();
        EXPECT_EQ(form.RichEdit1.Text(), shown);
        form.InfoBar1.ClickClose();
        EXPECT_FALSE(form.InfoBar1.Visible());
    }
}

}  // namespace
}  // namespace velmora
