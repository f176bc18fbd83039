#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "app/form1.h"
#include "coderepair/repair_passes.h"
#include "coderepair/repair_test_support.h"
#include "coderepair/repair_window_test.h"
#include "coderepair/utf8_pass.h"
#include "platform/failure.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"

namespace velmora {
namespace {

using platform::crDefault;
using platform::crHourGlass;
using testing::Hex;
using testing::ScriptedHooks;
using testing::ToHex;

std::string Repeat(const std::string& bytes, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += bytes;
    return repeated;
}

// The pumps that the passes of a command make on `text` when nothing happens meanwhile: the
// last one belongs to the last iteration.
long PassPumps(platform::MenuItem* TForm1::*command, std::string text) {
    ScriptedHooks hooks{static_cast<std::int64_t>(text.size())};
    if (command == &TForm1::EUC1) {
        coderepair::EucPass(std::span<char>(text), hooks);
    } else if (command == &TForm1::UTF1) {
        coderepair::Utf8Pass(std::span<char>(text), hooks);
    } else {
        coderepair::FirstJisPass(std::span<char>(text), hooks);
        coderepair::SecondJisPass(std::span<char>(text), hooks);
    }
    return hooks.pumps;
}

// The window with a folder of files shown in its lists.
class RepairCommandTest : public testing::RepairWindowTest {
  protected:
    void SetUp() override { form.DirectoryListBox1.SetDirectory(folder.path); }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(testing::Join(folder.path, name), std::ios::binary) << bytes;
        form.FileListBox1.Update();
    }
    // The user clicks the file in the file list.
    void ClickFile(const std::string& name) {
        for (std::size_t i = 0; i < form.FileListBox1.Count(); ++i)
            if (form.FileListBox1.Item(i) == name)
                form.FileListBox1.UserSelect(static_cast<int>(i));
    }
    void Open(const std::string& name, const std::string& bytes) {
        Write(name, bytes);
        ClickFile(name);
        ASSERT_EQ(form.RichEdit1.Text(), bytes);
    }
    // The user double-clicks the folder that the folder list shows.
    void DoubleClickShownFolder() {
        const auto& entries = form.DirectoryListBox1.Entries();
        int shown = -1;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].path == form.DirectoryListBox1.Directory()) shown = static_cast<int>(i);
        fake.Dispatch([&] { form.DirectoryListBox1.UserDoubleClick(shown); });
    }
    // Search hits listed by hand, as a search leaves them.
    void ListSearchHits() {
        form.ListBox1.Clear();
        form.ListBox1.Add("hit one");
        form.ListBox1.Add("hit two");
        form.ListMode = lmSearchHits;
    }
};

struct CommandCase {
    platform::MenuItem* TForm1::*command;
    std::string garbled;
};

// あい, a blank line, 漢字 and a line break, as each command expects it.
const CommandCase kCommands[] = {
    {&TForm1::EUC1, Hex("A4 A2 A4 A4 0D 0A 0D 0A B4 C1 BB FA 0D 0A")},
    {&TForm1::JIS1,
     Hex("1B 24 42 24 22 24 24 1B 28 42 0D 0A 0D 0A 1B 24 42 34 41 3B 7A 1B 28 42 0D 0A")},
    {&TForm1::UTF1, Hex("E3 81 82 E3 81 84 0D 0A 0D 0A E6 BC A2 E5 AD 97 0D 0A")},
};
const char* const kRepaired = "82 A0 82 A2 0D 0A 0D 0A 8A BF 8E 9A 0D 0A";

TEST_F(RepairCommandTest, ConvertsTheShownTextAndReplacesSearchHitsWithItsHeadings) {
    for (const CommandCase& c : kCommands) {
        Open("garbled.txt", c.garbled);
        ListSearchHits();
        Choose(c.command);
        EXPECT_EQ(Shown(), kRepaired);
        EXPECT_FALSE((form.*c.command)->Checked()) << "a repair never shows a check mark";
        EXPECT_EQ(form.ListMode, lmHeadings);
        EXPECT_EQ(Headings(), (std::vector<std::string>{"82 A0 82 A2", "8A BF 8E 9A"}));
        EXPECT_EQ(fake.screen.history, (std::vector<int>{crHourGlass, crDefault}));
        EXPECT_TRUE(fake.messageBox.shown.empty());
        // The file on disk stays as it was.
        std::ifstream file(testing::Join(folder.path, "garbled.txt"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), c.garbled);
    }
}

TEST_F(RepairCommandTest, ATextOfTwoBytesOrFewerIsWrittenBackAndTheHeadingsRebuilt) {
    struct ShortCase {
        const char* shown;
        const char* afterEuc;
    };
    const ShortCase cases[] = {
        {"", ""}, {"41", "41"}, {"A4", "A4"}, {"41 42", "41 42"}, {"A4 A2", "82 A0"}};
    for (const ShortCase& c : cases) {
        for (const CommandCase& command : kCommands) {
            form.RichEdit1.SetText(Hex(c.shown));
            ListSearchHits();
            const std::uint64_t listedHits = form.ListBox1.Generation();
            Choose(command.command);
            EXPECT_EQ(Shown(), command.command == &TForm1::EUC1 ? c.afterEuc : c.shown) << c.shown;
            EXPECT_EQ(form.ListMode, lmHeadings);
            EXPECT_NE(form.ListBox1.Generation(), listedHits) << "the list was filled anew";
            EXPECT_EQ(fake.screen.Cursor(), crDefault);
        }
    }
}

TEST_F(RepairCommandTest, CtrlUChoosesTheUtf8RepairAfterTheEditMenu) {
    Open("garbled.txt", kCommands[2].garbled);
    bool editMenuFirst = false;
    form.Edit1->OnClick = [&] { editMenuFirst = form.RichEdit1.Text() == kCommands[2].garbled; };
    ASSERT_EQ(form.UTF1->ShortCut(), platform::CtrlShortCut('U'));
    fake.Dispatch([&] { form.UTF1->ChooseByShortCut(); });
    EXPECT_TRUE(editMenuFirst);
    EXPECT_EQ(Shown(), kRepaired);
}

TEST_F(RepairCommandTest, AnOpenedFileThatLooksGarbledOffersItsRepairInTheBar) {
    // あいうえお and 漢字 in each encoding, and in Shift-JIS itself.
    struct Offer {
        std::string garbled;
        const char* text;
    };
    const Offer offers[] = {
        {Hex("A4 A2 A4 A4 A4 A6 A4 A8 A4 AA B4 C1 BB FA 0D 0A"),
         "この文書は EUC-JP で書かれているようです。"},
        {Hex("1B 24 42 24 22 24 24 24 26 24 28 24 2A 34 41 3B 7A 1B 28 42 0D 0A"),
         "この文書は ISO-2022-JP (JIS) で書かれているようです。"},
        {Hex("E3 81 82 E3 81 84 E3 81 86 E3 81 88 E3 81 8A E6 BC A2 E5 AD 97 0D 0A"),
         "この文書は UTF-8 で書かれているようです。"},
    };
    const std::string sjis = Hex("82 A0 82 A2 82 A4 82 A6 82 A8 8A BF 8E 9A 0D 0A");
    Write("sjis.txt", sjis);
    for (const Offer& offer : offers) {
        Open("garbled.txt", offer.garbled);
        ASSERT_TRUE(form.InfoBar1.Visible());
        EXPECT_EQ(form.InfoBar1.Text(), offer.text);
        EXPECT_EQ(form.InfoBar1.ButtonCaption(), "ShiftJIS に変換");
        EXPECT_EQ(form.RichEdit1.Text(), offer.garbled) << "nothing is converted by itself";
        fake.Dispatch([&] { form.InfoBar1.ClickButton(); });
        EXPECT_EQ(form.RichEdit1.Text(), sjis);
        EXPECT_FALSE(form.InfoBar1.Visible()) << "the repair's end takes the bar away";
    }
    // A Shift-JIS file offers nothing, and opening one takes an offer away.
    Open("garbled.txt", offers[0].garbled);
    ClickFile("sjis.txt");
    EXPECT_FALSE(form.InfoBar1.Visible());
    // Closing the bar converts nothing; the no-file state takes it away too.
    Open("garbled.txt", offers[2].garbled);
    form.InfoBar1.ClickClose();
    EXPECT_FALSE(form.InfoBar1.Visible());
    EXPECT_EQ(form.RichEdit1.Text(), offers[2].garbled);
    Open("other.txt", offers[1].garbled);
    DoubleClickShownFolder();
    EXPECT_FALSE(form.InfoBar1.Visible());
}

TEST_F(RepairCommandTest, AZeroByteFromAConversionIsDroppedAndTheTextGoesOn) {
    form.RichEdit1.SetText(Hex("81 61 0D 0A 41 42 43 0D 0A"));
    Choose(&TForm1::EUC1);
    EXPECT_EQ(Shown(), "71 0D 0A 41 42 43 0D 0A");
}

TEST_F(RepairCommandTest, AFileClickedDuringTheRepairAbortsItAndTheClickedFileStaysShown) {
    const std::string other = Hex("41 42 43 0D 0A 0D 0A 44 45 46 0D 0A");
    Write("other.txt", other);
    for (const CommandCase& c : kCommands) {
        // In the first iteration's pump and in the last one's.
        for (const long pump : {1L, PassPumps(c.command, c.garbled)}) {
            Open("garbled.txt", c.garbled);
            fake.app.PostAtPump(pump, [&] { ClickFile("other.txt"); });
            Choose(c.command);
            EXPECT_EQ(form.RichEdit1.Text(), other) << "pump " << pump;
            EXPECT_EQ(Headings(), (std::vector<std::string>{"41 42 43", "44 45 46"}));
            EXPECT_EQ(form.AbortFlag, 1);
            EXPECT_EQ(fake.screen.history, (std::vector<int>{crHourGlass, crDefault}));
        }
    }
}

TEST_F(RepairCommandTest,
       ADoubleClickOnTheShownFolderBringsTheDocumentBackConvertedUpToWhereThePassStopped) {
    // In the fifth pump the viewer turns to the 34 bytes of the no-file text: the pass goes on
    // while its iterations lie within them.
    Open("euc.txt", Repeat(Hex("A4 A2"), 40) + Hex("0D 0A"));
    fake.app.PostAtPump(5, [&] { DoubleClickShownFolder(); });
    Choose(&TForm1::EUC1);
    EXPECT_EQ(Shown(), ToHex(Repeat(Hex("82 A0"), 17) + Repeat(Hex("A4 A2"), 23) + Hex("0D 0A")));
    EXPECT_EQ(form.AbortFlag, 0);
    EXPECT_EQ(form.ListMode, lmHeadings);
    EXPECT_EQ(form.ListBox1.Count(), 1u);
    EXPECT_EQ(fake.screen.Cursor(), crDefault);

    // The first JIS pass stops within the 34 bytes too, and the second removes the escape
    // sequences that it reaches before the 32nd position of the shortened text.
    Open("jis.txt", Hex("1B 24 42") + Repeat(Hex("24 22"), 40) + Hex("1B 28 42 0D 0A"));
    fake.app.PostAtPump(5, [&] { DoubleClickShownFolder(); });
    Choose(&TForm1::JIS1);
    EXPECT_EQ(Shown(),
              ToHex(Repeat(Hex("82 A0"), 15) + Repeat(Hex("24 22"), 25) + Hex("1B 28 42 0D 0A")));
}

TEST_F(RepairCommandTest, ARepairStartedInsideAnotherRunsToItsEndAndTheOuterOneWritesLast) {
    // The inner JIS repair removes the escape sequence, so the outer EUC pass sees a shorter
    // viewer text and stops earlier; its own copy still holds the sequence.
    form.RichEdit1.SetText(Hex("1B 28 42 41 0D 0A A4 A2 A4 A2 A4 A2 A4 A2"));
    std::string innerResult;
    fake.app.PostAtPump(2, [&] {
        fake.Dispatch([&] { form.JIS1->Click(); });
        innerResult = Shown();
    });
    Choose(&TForm1::EUC1);
    EXPECT_EQ(innerResult, "41 0D 0A A4 A2 A4 A2 A4 A2 A4 A2");
    EXPECT_EQ(Shown(), "1B 28 42 41 0D 0A 82 A0 82 A0 A4 A2 A4 A2");
    EXPECT_EQ(fake.screen.history,
              (std::vector<int>{crHourGlass, crHourGlass, crDefault, crDefault}));
}

TEST_F(RepairCommandTest, ANavigationAbortsTheRunningRepairAlsoWhenARepairStartsAfterIt) {
    // The EUC repair of a.txt runs; b.txt is clicked, and Ctrl+J comes while b.txt lists its
    // headings. The JIS repair sets AbortFlag to 0 again, yet the EUC repair must not write
    // a.txt's text under b.txt's caption; the JIS repair, started after the click, shows.
    Write("b.txt", Hex("1B 24 42 24 22 1B 28 42 0D 0A"));
    Open("a.txt", Hex("A4 A2 A4 A4 0D 0A"));
    fake.app.PostAtPump(1, [&] {
        fake.app.PostAtPump(1, [&] { fake.Dispatch([&] { form.JIS1->ChooseByShortCut(); }); });
        ClickFile("b.txt");
    });
    Choose(&TForm1::EUC1);
    EXPECT_EQ(Shown(), "82 A0 0D 0A");
    EXPECT_EQ(form.Form1.Caption(), "b.txt - " + form.VersionTitle);
    EXPECT_EQ(Headings(), (std::vector<std::string>{"82 A0"}));
    EXPECT_EQ(fake.screen.history,
              (std::vector<int>{crHourGlass, crHourGlass, crDefault, crDefault}));
}

TEST_F(RepairCommandTest, ANavigationInsideAnInnerRepairAbortsItAndTheOuterOne) {
    const std::string other = Hex("41 42 43 0D 0A");
    Write("other.txt", other);
    Open("garbled.txt", Hex("A4 A2 A4 A2 A4 A2 0D 0A"));
    fake.app.PostAtPump(2, [&] {
        fake.app.PostAtPump(2, [&] { ClickFile("other.txt"); });
        fake.Dispatch([&] { form.JIS1->Click(); });
    });
    Choose(&TForm1::EUC1);
    EXPECT_EQ(form.RichEdit1.Text(), other);
    EXPECT_EQ(form.Form1.Caption(), "other.txt - " + form.VersionTitle);
    EXPECT_EQ(fake.screen.history,
              (std::vector<int>{crHourGlass, crHourGlass, crDefault, crDefault}));

    // A repair chosen after the navigation converts as usual.
    Open("garbled.txt", Hex("A4 A2 A4 A2 A4 A2 0D 0A"));
    Choose(&TForm1::EUC1);
    EXPECT_EQ(Shown(), "82 A0 82 A0 82 A0 0D 0A");
}

TEST_F(RepairCommandTest, AFailureInsideThePumpEndsTheRepairWithTheCursorBack) {
    form.RichEdit1.SetText(Hex("A4 A2 A4 A2 0D 0A"));
    fake.app.PostAtPump(1, [] { throw Failure("メモリが不足しています"); });
    Choose(&TForm1::EUC1);
    EXPECT_EQ(Shown(), "A4 A2 A4 A2 0D 0A");
    EXPECT_EQ(fake.screen.history, (std::vector<int>{crHourGlass, crDefault}));
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_EQ(fake.messageBox.shown[0].text, "メモリが不足しています.");
}

}  // namespace
}  // namespace velmora
