#include "viewer/viewer.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "viewer/clipboard_text.h"
#include "viewer/cp932.h"

namespace velmora {
namespace {

using namespace index_literals;

class ViewerTest : public ::testing::Test {
  protected:
    ViewerTest() {
        viewer.OnChange = [this] { ++changes; };
    }
    testing::FakeClipboard clipboard;
    Viewer viewer{"RichEdit1", {}, &clipboard};
    int changes = 0;
};

TEST_F(ViewerTest, SettingTheSameTextRaisesNoChange) {
    viewer.SetText("abc");
    viewer.SetText("abc");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(viewer.Text(), "abc");
    EXPECT_EQ(viewer.GetTextLen(), 3);
}

TEST_F(ViewerTest, TextNeverHoldsNul) {
    viewer.SetText(std::string("a\0b", 3));
    EXPECT_EQ(viewer.Text(), "ab");
}

TEST_F(ViewerTest, SelectionContracts) {
    viewer.SetText("0123456789");
    viewer.SetSelStart(100_pos);  // beyond the end means the end
    EXPECT_EQ(viewer.SelStart(), 10_pos);
    EXPECT_EQ(viewer.SelLength(), 0);
    viewer.SetSelStart(3_pos);
    viewer.SetSelLength(4);
    EXPECT_EQ(viewer.SelStart(), 3_pos);
    EXPECT_EQ(viewer.SelLength(), 4);
    EXPECT_EQ(viewer.Caret(), 7_pos);
    // A selection made backwards keeps its lower end as the start.
    viewer.SetSelection(8_pos, 2_pos);
    viewer.SetSelLength(20);
    EXPECT_EQ(viewer.SelStart(), 2_pos);
    EXPECT_EQ(viewer.SelLength(), 8);
}

TEST_F(ViewerTest, CopiesTheSelectionAsTextAndNothingWhenEmpty) {
    viewer.SetText("\x82\xA0\r\n\x82\xA2\x82\xA4");  // あ CR LF いう
    clipboard.text = "old";
    viewer.CopyToClipboard();
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_EQ(clipboard.text, "old");
    viewer.SetSelStart(0_pos);
    viewer.SetSelLength(6);
    viewer.CopyToClipboard();
    EXPECT_EQ(clipboard.text, "あ" + cp932::Utf16ToUtf8(kSystemLineBreak) + "い");
    // Pasted after the viewer is given another text, the copy is what it was.
    viewer.SetText("other");
    EXPECT_EQ(cp932::Utf16ToUtf8(platform::WholeText(*clipboard.held)),
              "あ" + cp932::Utf16ToUtf8(kSystemLineBreak) + "い");
}

TEST_F(ViewerTest, TheViewerOnScreenOffersEachNewSelectionAsThePrimarySelection) {
    viewer.SetText("\x82\xA0\x82\xA2\x82\xA4");  // あいう
    // Off at construction, as for the scratch viewer.
    viewer.SetSelection(0_pos, 2_pos);
    EXPECT_EQ(clipboard.offers, 0);

    viewer.SetOffersPrimarySelection(true);
    viewer.SetSelection(2_pos, 6_pos);
    ASSERT_EQ(clipboard.offers, 1);
    EXPECT_EQ(clipboard.PastePrimary(), "いう");
    // The same selection again, or an empty one, offers nothing new.
    viewer.SetSelection(6_pos, 2_pos);
    viewer.SetSelStart(4_pos);
    EXPECT_EQ(clipboard.offers, 1);
    EXPECT_EQ(clipboard.PastePrimary(), "いう");
    // Once the text is replaced the offer gives nothing.
    viewer.SetText("other");
    EXPECT_EQ(clipboard.PastePrimary(), "");
    // Nor once the viewer is gone.
    {
        Viewer shortLived{"RichEdit1", {}, &clipboard};
        shortLived.SetOffersPrimarySelection(true);
        shortLived.SetText("abc");
        shortLived.SetSelection(0_pos, 3_pos);
        EXPECT_EQ(clipboard.PastePrimary(), "abc");
    }
    EXPECT_EQ(clipboard.PastePrimary(), "");
}

TEST_F(ViewerTest, AFailedLoadLeavesTheDocumentUnchanged) {
    viewer.SetText("kept");
    changes = 0;
    EXPECT_THROW(viewer.LoadFromFile("/nonexistent/velmora.txt"), std::exception);
    EXPECT_EQ(viewer.Text(), "kept");
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace velmora
