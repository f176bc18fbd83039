#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "support/fake_platform.h"
#include "support/form_queries.h"
#include "support/temp_folder.h"

namespace velmora {
namespace {

std::string Repeat(const std::string& bytes, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += bytes;
    return repeated;
}

// The window with a folder to read and its state made for one long command.
struct ExitFixture {
    ExitFixture() {
        form.FormCreate();
        form.FileListBox1.SetDirectory(folder.path);
    }
    void Open(const std::string& name, const std::string& bytes) {
        folder.Write(name, bytes);
        form.FileListBox1.Update();
        form.FileListBox1.UserSelect(testing::IndexOfFile(form.FileListBox1, name));
    }
    void Search(const std::string& text) {
        form.ComboBox1.TakeTextFromUser(text);
        fake.Dispatch([&] { form.BitBtn1.Click(); });
    }

    testing::TempFolder folder;
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
};

// The close box and the exit command both end the program.
enum class Ending { CloseBox, ExitCommand };

struct ExitCase {
    const char* name;
    Ending ending;
    std::function<void(ExitFixture&)> prepare;
    std::function<void(ExitFixture&)> command;
    // What the command had done when the loop ended.
    std::function<void(ExitFixture&)> check;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

constexpr long kEndingPump = 10;

const std::string kEucText = Repeat("\xA4\xA2", 500);                    // あ in EUC-JP
const std::string kJisText = Repeat("\x1B$B$\"\x1B(B\r\n", 500);  // あ in ISO-2022-JP
const std::string kUtf8Text = Repeat("\xE3\x81\x82", 500);            // あ in UTF-8
const std::string kUtf16Text = Repeat(std::string("\x42\x30", 2), 500);  // あ in UTF-16LE

class ExitDuringALongCommand : public ::testing::TestWithParam<ExitCase> {
protected:
    ExitFixture f;
};

TEST_P(ExitDuringALongCommand, EndsItsLoopAtTheNextPump) {
    const ExitCase& c = GetParam();
    c.prepare(f);
    f.fake.app.PostAtPump(kEndingPump, [&] {
        if (c.ending == Ending::CloseBox)
            f.form.FormClose();
        else
            f.form.Exit1->Click();
    });
    const long pumpsBefore = f.fake.app.pumps;
    c.command(f);
    EXPECT_EQ(f.fake.app.pumps - pumpsBefore, kEndingPump);
    EXPECT_EQ(f.fake.app.terminateCount, 1);
    EXPECT_EQ(f.fake.app.destroyRequested, c.ending == Ending::ExitCommand);
    EXPECT_TRUE(f.fake.messageBox.shown.empty());
    c.check(f);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ExitDuringALongCommand,
    ::testing::Values(
        ExitCase{"HeadingScan", Ending::CloseBox,
                 [](ExitFixture& f) { f.form.RichEdit1.SetText(Repeat("heading\r\n\r\n", 1000)); },
                 [](ExitFixture& f) { f.form.SetList1(); },
                 // One pump per line: the lines before the ending pump hold five headings.
                 [](ExitFixture& f) { EXPECT_EQ(f.form.ListBox1.Count(), 5u); }},
        ExitCase{"Search", Ending::ExitCommand,
                 [](ExitFixture& f) { f.Open("shown.txt", Repeat("ab ", 1000)); },
                 [](ExitFixture& f) { f.Search("ab"); },
                 // One pump before each hit.
                 [](ExitFixture& f) {
                     EXPECT_EQ(f.form.ListBox1.Count(), static_cast<std::size_t>(kEndingPump - 1));
                     EXPECT_EQ(f.form.ListMode, lmSearchHits);
                 }},
        ExitCase{"EucRepair", Ending::CloseBox,
                 [](ExitFixture& f) { f.form.RichEdit1.SetText(kEucText); },
                 [](ExitFixture& f) { f.form.EUC1->Click(); },
                 [](ExitFixture& f) { EXPECT_EQ(f.form.RichEdit1.Text(), kEucText); }},
        ExitCase{"JisRepair", Ending::ExitCommand,
                 [](ExitFixture& f) { f.form.RichEdit1.SetText(kJisText); },
                 [](ExitFixture& f) { f.form.JIS1->Click(); },
                 [](ExitFixture& f) { EXPECT_EQ(f.form.RichEdit1.Text(), kJisText); }},
        ExitCase{"Utf8Repair", Ending::CloseBox,
                 [](ExitFixture& f) { f.form.RichEdit1.SetText(kUtf8Text); },
                 [](ExitFixture& f) { f.form.UTF1->Click(); },
                 [](ExitFixture& f) { EXPECT_EQ(f.form.RichEdit1.Text(), kUtf8Text); }},
        ExitCase{"Utf16Repair", Ending::ExitCommand,
                 [](ExitFixture& f) { f.Open("wide.txt", kUtf16Text); },
                 [](ExitFixture& f) { f.form.UTF2->Click(); },
                 [](ExitFixture& f) { EXPECT_EQ(f.form.RichEdit1.Text(), Repeat("B0", 500)); }}),
    [](const auto& param) { return std::string(param.param.name); });

// The narrowing dispatches nothing, yet it looks for an exit before it reads the files and
// while their readers run.
TEST(ExitDuringNarrowing, EndsItAtTheNextLookAndKeepsTheFilesNotExamined) {
    ExitFixture f;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) f.folder.Write(name, "no");
    f.form.FileListBox1.Update();
    // The first look ends it: no file was examined, so none is removed.
    f.fake.app.PostAtExitLook(1, [&] { f.form.FormClose(); });
    f.Search("apple");
    EXPECT_EQ(f.fake.app.pumps, 0);
    EXPECT_EQ(f.fake.app.terminateCount, 1);
    std::vector<std::string> files;
    for (std::size_t i = 0; i < f.form.FileListBox1.Count(); ++i)
        files.push_back(f.form.FileListBox1.Item(i));
    EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
    EXPECT_TRUE(f.fake.messageBox.shown.empty());
}

}  // namespace
}  // namespace velmora
