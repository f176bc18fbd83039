/*
 * Clicks the form's View menu items on a fake platform and checks the viewer's font name, size and
 * wrapping against the marks on the items. Pitch and face together decide the font name, while
 * size and wrapping vary on their own. The last test clicks the items from inside a running
 * heading scan and compares its result with that of an undisturbed one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form1.h"
#include "support/fake_platform.h"

namespace velmora {
namespace {

using namespace index_literals;

class ViewSettingsTest : public ::testing::Test {
protected:
    // The names of the View items that have the mark, in menu order.
    std::vector<std::string> Marked() const {
        std::vector<std::string> names;
        for (const auto& item : form.View1->Items())
            if (item->Checked()) names.push_back(item->Name());
        return names;
    }
    void Choose(platform::MenuItem* item) { fake.Dispatch([item] { item->Click(); }); }

    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
};

// Nothing is chosen and FormCreate is not called, so these values come from constructing the form
// alone.
TEST_F(ViewSettingsTest, EveryRunStartsWithPGothicAtNinePointsUnwrapped) {
    EXPECT_EQ(form.RichEdit1.FontName(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(form.RichEdit1.FontSize(), 9);
    EXPECT_FALSE(form.RichEdit1.WordWrap());
    EXPECT_EQ(Marked(), (std::vector<std::string>{"Pitch1", "Name11", "FSize1"}));
}

TEST_F(ViewSettingsTest, PitchAndFaceMarksComposeTheFaceName) {
    // The table holds pointers to members, so it needs no form of its own; form.*c.pitch picks the
    // item out of the fixture's form.
    const struct {
        platform::MenuItem* TForm1::*pitch;
        platform::MenuItem* TForm1::*face;
        const char* name;
    } cases[] = {
        {&TForm1::Pitch1, &TForm1::Name11, "ＭＳ Ｐゴシック"},
        {&TForm1::Pitch1, &TForm1::Name21, "ＭＳ Ｐ明朝"},
        {&TForm1::Pitch2, &TForm1::Name11, "ＭＳ ゴシック"},
        {&TForm1::Pitch2, &TForm1::Name21, "ＭＳ 明朝"},
    };
    for (const auto& c : cases) {
        // Both orders of choosing give the same name.
        Choose(form.*c.pitch);
        Choose(form.*c.face);
        EXPECT_EQ(form.RichEdit1.FontName(), c.name);
        Choose(form.*c.face);
        Choose(form.*c.pitch);
        EXPECT_EQ(form.RichEdit1.FontName(), c.name);
    }
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

TEST_F(ViewSettingsTest, SizeAndFaceChangesKeepEachOther) {
    Choose(form.Pitch2);
    Choose(form.Name21);
    Choose(form.FSize5);
    EXPECT_EQ(form.RichEdit1.FontName(), "ＭＳ 明朝");
    EXPECT_EQ(form.RichEdit1.FontSize(), 36);
    // The new name is composed from the face mark still on Name21, so "ＭＳ 明朝" becomes "ＭＳ Ｐ明朝" and
    // the size stays at 36.
    Choose(form.Pitch1);
    EXPECT_EQ(form.RichEdit1.FontName(), "ＭＳ Ｐ明朝");
    EXPECT_EQ(form.RichEdit1.FontSize(), 36);
    EXPECT_EQ(Marked(), (std::vector<std::string>{"Pitch1", "Name21", "FSize5"}));

    // sizes and items run in parallel, so an entry added to one needs its partner in the other and
    // a new loop bound.
    const int sizes[] = {6, 9, 12, 18, 24, 36};
    platform::MenuItem* items[] = {form.FSize0, form.FSize1, form.FSize2, form.FSize3, form.FSize4, form.FSize5};
    for (int i = 0; i < 6; ++i) {
        Choose(items[i]);
        EXPECT_EQ(form.RichEdit1.FontSize(), sizes[i]);
        EXPECT_EQ(Marked(), (std::vector<std::string>{"Pitch1", "Name21", items[i]->Name()}));
    }
}

TEST_F(ViewSettingsTest, TheRadioRuleKeepsToItsGroupAndItsMenu) {
    // The Edit menu's group 1 is another menu's: checking one of its items leaves the View
    // menu's group 1 alone, and the other way round.
    form.EUC1->SetChecked(true);
    Choose(form.Pitch2);
    EXPECT_TRUE(form.EUC1->Checked());
    form.JIS1->SetChecked(true);
    EXPECT_FALSE(form.EUC1->Checked());
    EXPECT_EQ(Marked(), (std::vector<std::string>{"Pitch2", "Name11", "FSize1"}));
    // The separators carry group numbers but are no radio items.
    for (platform::MenuItem* separator : {form.N1, form.N2, form.N3}) separator->SetChecked(true);
    // If the separators took part in the radio rule, one of these choices could clear a mark set
    // on them just before.
    Choose(form.FSize3);
    Choose(form.Name21);
    EXPECT_TRUE(form.N1->Checked() && form.N2->Checked() && form.N3->Checked());
    EXPECT_TRUE(form.Pitch2->Checked());
    EXPECT_FALSE(form.FSize1->Checked());
}

TEST_F(ViewSettingsTest, ChoosingTheMarkedItemRunsItsHandlerAndChangesNothing) {
    int settingsChanges = 0;
    // Counts settings notifications only; the other overrides are empty because the interface
    // requires them. The counter is held by reference and so must outlive the peer.
    struct CountingPeer : platform::ViewerPeer {
        explicit CountingPeer(int& n) : count(n) {}
        void TextReplaced() override {}
        void SelectionChanged() override {}
        void EnsureCaretVisible() override {}
        void RepaintNow() override {}
        void SettingsChanged() override { ++count; }
        int& count;
    } peer(settingsChanges);
    form.RichEdit1.SetPeer(&peer);
    for (platform::MenuItem* item : {form.Pitch1, form.Name11, form.FSize1}) Choose(item);
    EXPECT_EQ(settingsChanges, 0);
    EXPECT_EQ(form.RichEdit1.FontName(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(Marked(), (std::vector<std::string>{"Pitch1", "Name11", "FSize1"}));
    // The form belongs to the fixture and outlives this test body, so it must let go of the local
    // peer before that is destroyed.
    form.RichEdit1.SetPeer(nullptr);
}

TEST_F(ViewSettingsTest, WrapTogglesTheViewerAndItsMark) {
    Choose(form.Wrap1);
    EXPECT_TRUE(form.RichEdit1.WordWrap());
    EXPECT_TRUE(form.Wrap1->Checked());
    Choose(form.Wrap1);
    EXPECT_FALSE(form.RichEdit1.WordWrap());
    EXPECT_FALSE(form.Wrap1->Checked());
}

TEST_F(ViewSettingsTest, ViewCommandsInsideARunningScanLeaveItsWork) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "heading " + std::to_string(i) + "\r\nbody\r\n\r\n";
    form.RichEdit1.SetText(text);
    // Blocks 0 to 9 take 19 bytes each, so the third heading starts at 38 and position 40 lies two
    // bytes into it. A caret left elsewhere by the scan or the commands would show in the check
    // below.
    form.RichEdit1.SetSelStart(40_pos);
    form.AbortFlag = 0;
    // What the scan lists when nothing happens meanwhile.
    fake.Dispatch([&] { form.SetList1(); });
    // Copied out because the second scan fills the same list box and PositionTable; entry i of the
    // one belongs to entry i of the other.
    std::vector<std::pair<std::string, std::int32_t>> undisturbed;
    for (std::size_t i = 0; i < form.ListBox1.Count(); ++i)
        undisturbed.emplace_back(form.ListBox1.Item(i), form.PositionTable[i]);
    // One heading per block; without this check, two empty lists would compare as equal.
    ASSERT_EQ(undisturbed.size(), 50u);

    // Queued before the scan starts so that the clicks arrive while it runs. They call Click
    // directly, since the scan is already inside a Dispatch.
    fake.app.PostAtPump(3, [&] {
        for (platform::MenuItem* item : {form.FSize5, form.Wrap1, form.Pitch2, form.Name21}) item->Click();
    });
    fake.Dispatch([&] { form.SetList1(); });
    ASSERT_EQ(form.ListBox1.Count(), undisturbed.size());
    for (std::size_t i = 0; i < undisturbed.size(); ++i) {
        EXPECT_EQ(form.ListBox1.Item(i), undisturbed[i].first);
        EXPECT_EQ(form.PositionTable[i], undisturbed[i].second);
    }
    EXPECT_EQ(form.RichEdit1.Text(), text);
    EXPECT_EQ(form.RichEdit1.SelStart(), 40_pos);
    EXPECT_EQ(form.AbortFlag, 0);
    // These last checks prove that the clicks took effect; had they been dropped, the comparisons
    // above would pass without testing anything.
    EXPECT_EQ(form.RichEdit1.FontName(), "ＭＳ 明朝");
    EXPECT_EQ(form.RichEdit1.FontSize(), 36);
    EXPECT_TRUE(form.RichEdit1.WordWrap());
}

}  // namespace
}  // namespace velmora
