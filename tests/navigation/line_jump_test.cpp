/*
 * Checks the go-to-line box in two layers: how typed text becomes a line index or a refusal, and
 * how the menu command asks for the number and moves the caret. The window tests write a file,
 * select it in the file list and queue answers that the fake message box gives one after another.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <variant>

#include "app/form1.h"
#include "navigation/line_number_input.h"
#include "support/fake_platform.h"
#include "support/form_queries.h"
#include "support/temp_folder.h"

namespace velmora {
namespace {

struct InputCase {
    const char* typed;
    // The line counted from 1, or 0 for a refusal.
    std::int64_t line;
    // A piece of the refusal's word.
    const char* says;
};

// Every kind of answer the go-to box can get, in a text of 120 lines.
TEST(LineNumberInput, TakesDigitsInRangeAndRefusesTheRestWithAWord) {
    // The digits may be half or full width, even mixed, and blanks around them, U+3000 included,
    // are dropped, but "4 2" is refused for the blank inside. The longest number overflows 64 bits
    // and must still be answered as out of range.
    const InputCase cases[] = {
        {"1", 1, ""},
        {"120", 120, ""},
        {"  42\t", 42, ""},
        {"００７", 7, ""},
        {"１2０", 120, ""},
        {"\u300033\u3000", 33, ""},
        {"", 0, "入れて"},
        {"   ", 0, "入れて"},
        {"0", 0, "1 から 120"},
        {"121", 0, "1 から 120"},
        {"99999999999999999999999", 0, "1 から 120"},
        {"-3", 0, "数字"},
        {"+3", 0, "数字"},
        {"1.5", 0, "数字"},
        {"abc", 0, "数字"},
        {"4 2", 0, "数字"},
        {"ー", 0, "数字"},
    };
    for (const InputCase& c : cases) {
        const auto read = ReadLineNumber(c.typed, 120);
        if (c.line > 0) {
            ASSERT_TRUE(std::holds_alternative<LineIndex>(read)) << c.typed;
            // Typed numbers count from 1 and LineIndex from 0, so "120" reads as LineIndex(119).
            EXPECT_EQ(std::get<LineIndex>(read), LineIndex(c.line - 1)) << c.typed;
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.typed;
            EXPECT_NE(std::get<std::string>(read).find(c.says), std::string::npos) << c.typed;
        }
    }
    EXPECT_NE(LineNumberPrompt(1234).find("1～1,234"), std::string::npos);
}

class LineJumpTest : public ::testing::Test {
  protected:
    void Show(const std::string& text) {
        std::ofstream(folder.path + "/shown.txt", std::ios::binary) << text;
        form.FileListBox1.SetDirectory(folder.path);
        form.FileListBox1.UserSelect(testing::IndexOfFile(form.FileListBox1, "shown.txt"));
    }
    void GoTo(std::vector<std::string> answers) {
        fake.messageBox.answers = std::move(answers);
        fake.Dispatch([&] { form.GoToLine1->ChooseByShortCut(); });
    }

    testing::TempFolder folder;
    testing::FakePlatform fake;
    // Takes its services from fake, so it has to be declared after it: members are built in this
    // order and destroyed in reverse.
    TForm1 form{fake.Services(), {}};
};

TEST_F(LineJumpTest, PutsTheCaretAtTheLinesStartAfterRefusingBadAnswers) {
    Show("one\r\ntwo\r\nthree\r\n");
    ASSERT_TRUE(form.GoToLine1->Enabled());
    form.RichEdit1.SetSelStart(Position(1));
    form.RichEdit1.SetSelLength(2);
    // The first two answers are refused within one box; the full-width 3 leads to the third line,
    // at 5 + 5 = 10 bytes. The selection made above must be gone afterwards.
    GoTo({"x", "0", "３"});
    EXPECT_EQ(fake.messageBox.refusals.size(), 2u);
    EXPECT_EQ(form.RichEdit1.SelStart(), Position(10));
    EXPECT_EQ(form.RichEdit1.SelLength(), 0);
    ASSERT_EQ(fake.messageBox.asked.size(), 1u);
    EXPECT_NE(fake.messageBox.asked[0].text.find("1～4"), std::string::npos);
    // A cancelled box moves nothing.
    GoTo({"9"});
    EXPECT_EQ(form.RichEdit1.SelStart(), Position(10));
}

TEST_F(LineJumpTest, IsDisabledWithoutAFilesText) {
    EXPECT_FALSE(form.GoToLine1->Enabled());
    GoTo({"1"});
    EXPECT_TRUE(fake.messageBox.asked.empty());
    Show("a");
    form.NoSelectedFile();
    EXPECT_FALSE(form.GoToLine1->Enabled());
}

}  // namespace
}  // namespace velmora
