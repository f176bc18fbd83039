#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/calculator.h"
#include "app/form1.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"
#include "viewer/clipboard_text.h"
#include "viewer/cp932.h"

namespace velmora {
namespace {

using namespace index_literals;

// The line break of the system's plain text, which a copy hands on.
const std::string kBreak = cp932::Utf16ToUtf8(kSystemLineBreak);

class EditHelpTest : public ::testing::Test {
  protected:
    EditHelpTest() {
        fake.Dispatch([&] { form.FormCreate(); });
    }
    // Presses an item's shortcut as the window passes it on.
    void Press(platform::MenuItem* item) {
        fake.Dispatch([&] { item->ChooseByShortCut(); });
    }

    testing::TempFolder folder;
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
};

struct EnablingCase {
    const char* name;
    const char* text;
    std::int64_t selStart, selLength;
    bool copy, selectAll;
};

class EnablingRuleTest : public EditHelpTest, public ::testing::WithParamInterface<EnablingCase> {};

// Both menus follow the same rules: copy for any selection, select-all while L <= N - 3.
TEST_P(EnablingRuleTest, TheEditMenuAndTheContextMenuAgree) {
    const EnablingCase& c = GetParam();
    form.RichEdit1.SetText(*cp932::EncodeUtf8(c.text));
    form.RichEdit1.SetSelStart(Position(c.selStart));
    form.RichEdit1.SetSelLength(c.selLength);
    form.Edit1->Click();
    form.RichEdit1.OnMouseUp();
    for (auto [copy, all] : {std::pair{form.Copy2, form.All1}, std::pair{form.Copy1, form.All2}}) {
        EXPECT_EQ(copy->Enabled(), c.copy) << copy->Name();
        EXPECT_EQ(all->Enabled(), c.selectAll) << all->Name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnablingRuleTest,
    ::testing::Values(EnablingCase{"EmptyText", "", 0, 0, false, false},
                      EnablingCase{"OneCharacter", "a", 0, 0, false, false},
                      EnablingCase{"TwoCharacters", "ab", 0, 0, false, false},
                      EnablingCase{"ThreeCharacters", "abc", 0, 0, false, true},
                      EnablingCase{"ThreeCharactersOneSelected", "abc", 1, 1, true, false},
                      // Positions are bytes: one double-byte character is a text of two.
                      EnablingCase{"OneDoubleByteCharacter", "あ", 0, 0, false, false},
                      EnablingCase{"AllButThreeSelected", "abcdef", 0, 3, true, true},
                      EnablingCase{"AfterSelectAll", "abcdef", 0, 6, true, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EditHelpTest, CtrlCWithNothingSelectedKeepsTheClipboard) {
    fake.clipboard.text = "old";
    form.RichEdit1.SetText("text");
    Press(form.Copy2);
    EXPECT_FALSE(form.Copy2->Enabled());
    EXPECT_EQ(fake.clipboard.writes, 0);
    EXPECT_EQ(fake.clipboard.text, "old");
}

TEST_F(EditHelpTest, CopiesTheSelectionWithItsDoubleByteCharactersAndLineBreaks) {
    form.RichEdit1.SetText(*cp932::EncodeUtf8("x日本\r\n語ｶﾅ\r\ny"));
    form.RichEdit1.SetSelection(1_pos, 11_pos);
    // Ctrl+C runs the Edit menu's handler first, which enables the item in time.
    Press(form.Copy2);
    EXPECT_EQ(fake.clipboard.text, "日本" + kBreak + "語ｶﾅ");

    form.RichEdit1.SetSelection(9_pos, 11_pos);
    form.RichEdit1.OnMouseUp();
    form.Copy1->Click();
    EXPECT_EQ(fake.clipboard.text, "ｶﾅ");
}

TEST_F(EditHelpTest, SelectAllThenCopyGivesTheWholeText) {
    const std::string text = *cp932::EncodeUtf8("一行目\r\n二行目の最後は漢");
    form.RichEdit1.SetText(text);
    Press(form.All1);
    EXPECT_EQ(form.RichEdit1.SelStart(), 0_pos);
    EXPECT_EQ(form.RichEdit1.SelLength(), form.RichEdit1.GetTextLen());
    Press(form.Copy2);
    EXPECT_EQ(fake.clipboard.text, "一行目" + kBreak + "二行目の最後は漢");
    // Right after, the rule offers select-all no more.
    Press(form.All1);
    EXPECT_FALSE(form.All1->Enabled());

    // The context menu's pair does the same.
    form.RichEdit1.SetSelStart(0_pos);
    form.All2->Click();
    form.Copy1->Click();
    EXPECT_EQ(form.RichEdit1.SelLength(), form.RichEdit1.GetTextLen());
    EXPECT_EQ(fake.clipboard.text, "一行目" + kBreak + "二行目の最後は漢");
}

TEST_F(EditHelpTest, OpenWithTheApplicationNeedsAFileChosenInTheList) {
    const std::string docs = folder.Write("a.txt", "a\r\n");
    form.DirectoryListBox1.SetDirectory(folder.path);
    ASSERT_EQ(form.FileListBox1.Count(), 1u);
    Press(form.Appli1);
    EXPECT_FALSE(form.Appli1->Enabled());

    fake.Dispatch([&] { form.FileListBox1.UserSelect(0); });
    Press(form.Appli1);
    EXPECT_EQ(fake.shell.opened, (std::vector<std::string>{docs}));

    // A folder change leaves the list without a choice, while the document is still shown.
    std::filesystem::create_directory(testing::Join(folder.path, "sub"));
    form.DirectoryListBox1.SetDirectory(testing::Join(folder.path, "sub"));
    form.Help1->Click();
    EXPECT_FALSE(form.Appli1->Enabled());
    Press(form.Appli1);
    EXPECT_EQ(fake.shell.opened.size(), 1u);
}

// As if clicked in the list after the load: the file opened at start is the chosen one, and
// a name that is not UTF-8 (Shift-JIS "sjis-表示.txt") reaches the launcher as its bytes.
TEST_F(EditHelpTest, AFileOpenedAtStartOpensWithTheApplicationUnderItsOwnBytes) {
    const std::string path = folder.Write("sjis-\x95\x5C\x8E\xA6.txt", "a\r\n");
    TForm1 started{fake.Services(), {path}};
    fake.Dispatch([&] { started.FormCreate(); });
    fake.Dispatch([&] { started.FormShow(); });
    ASSERT_EQ(started.RichEdit1.Text(), "a\r\n");
    fake.Dispatch([&] { started.Appli1->ChooseByShortCut(); });
    EXPECT_TRUE(started.Appli1->Enabled());
    EXPECT_EQ(fake.shell.opened, std::vector<std::string>{path});
}

TEST_F(EditHelpTest, TheAboutBoxShowsTheTitleAnEmptyLineAndTheMakersLines) {
    fake.Dispatch([&] { form.About1->Click(); });
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    const auto& box = fake.messageBox.shown[0];
    EXPECT_EQ(box.caption, "Velmora ver.1.13");
    EXPECT_FALSE(box.error);
    EXPECT_EQ(box.text,
              "Velmora ver.1.13\r\n\r\nCopyright (C)\r\n2026 Velmora 開発チーム\r\n"
              "E-mail: velmora@example.org\r\nURL: https://velmora.example.org/");
}

#if !defined(_WIN32)
// The desktops' calculators are looked for on PATH on Linux only; Windows has calc.exe.
// Folders standing in for those of PATH, with executable files of the given names.
class CalculatorTest : public ::testing::Test {
  protected:
    std::string Folder(const std::string& name, std::initializer_list<const char*> programs,
                       bool executable = true) {
        const std::string path = testing::Join(temp.path, name);
        std::filesystem::create_directory(path);
        for (const char* program : programs) {
            temp.Write(testing::Join(name, program), "#!/bin/sh\n");
            ::chmod((testing::Join(path, program)).c_str(), executable ? 0755 : 0644);
        }
        return path;
    }
    testing::TempFolder temp;
};

TEST_F(CalculatorTest, FindsTheFirstCalculatorOfTheListOnThePath) {
    const std::string none = Folder("none", {"calc", "bc"});
    const std::string onlyX = Folder("onlyx", {"xcalc"});
    EXPECT_EQ(FindCalculator(none), std::nullopt);
    EXPECT_EQ(FindCalculator(""), std::nullopt);
    EXPECT_EQ(FindCalculator(none + ":" + onlyX + "/"), testing::Join(onlyX, "xcalc"));

    // The list's order wins over the folders' order; a file that cannot run does not count,
    // nor does a program in the current folder (an empty or relative entry).
    const std::string kde = Folder("kde", {"kcalc"});
    const std::string plain = Folder("plain", {"gnome-calculator"}, false);
    std::filesystem::current_path(Folder("here", {"gnome-calculator"}));
    EXPECT_EQ(FindCalculator(onlyX + ":" + plain + "::.:" + kde), testing::Join(kde, "kcalc"));
}

TEST_F(CalculatorTest, TheCommandStartsWhatThePathOffersAndNothingWithoutOne) {
    const std::string onlyX = Folder("onlyx", {"xcalc"});
    const char* previous = std::getenv("PATH");
    const std::string saved = previous ? previous : "";
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};

    ::setenv("PATH", onlyX.c_str(), 1);
    form.Calc1->Click();
    ::setenv("PATH", temp.path.c_str(), 1);
    form.Calc1->Click();
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(fake.shell.started, (std::vector<std::string>{testing::Join(onlyX, "xcalc")}));
}
#else
TEST(Calculator, TheCommandStartsTheSystemsCalculator) {
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
    form.Calc1->Click();
    EXPECT_EQ(fake.shell.started, (std::vector<std::string>{"calc.exe"}));
}
#endif

}  // namespace
}  // namespace velmora
