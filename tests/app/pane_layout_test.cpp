/*
 * Checks the arithmetic that splits a window into a left pane with a stack of lists and rows, a
 * bar 1 wide and a right pane. The first tests work on bare numbers: they start from one design
 * layout, apply drags or new heights, and compare printed layouts. The fixture tests send presses,
 * releases and client sizes to a form on a fake platform and read the controls' bounds back. Both
 * halves use the same design numbers, so a changed margin or floor shows in both.
 */
#include "app/pane_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "platform/viewer_peer.h"
#include "support/fake_platform.h"

namespace velmora {
namespace {

// The design once the window is shown: the navigation list follows its rule (44, not 42).
PaneLayout DesignLayout() {
    // The numbers depend on each other. A gap of 1 follows each row, so the file list starts at
    // 137 + 32 + 1 = 170, and the stack ends 8 above the pane's bottom: 292 + 44 = 344 - 8.
    // Across, the stack is 161 - 16 = 145 wide and the search box 145 - 36 = 109.
    PaneLayout layout;
    layout.leftWidth = 161;
    layout.leftHeight = 344;
    layout.rightWidth = 350;
    layout.stackWidth = 145;
    layout.searchBoxWidth = 109;
    layout.searchFrameLeft = 109;
    layout.searchFrameWidth = 36;
    layout.folderList = {32, 105};
    layout.filterRow = {137, 32};
    layout.fileList = {170, 89};
    layout.searchRow = {259, 32};
    layout.navigationList = {292, 44};
    return layout;
}

// The fit reads the height stored in the layout, so the height has to be set before the call.
void FitTo(PaneLayout& layout, int height) {
    layout.leftHeight = height;
    FitStackToHeight(layout);
}

// Layouts are compared as text, so a failed test prints both in full. A new field has to be added
// here before the comparisons can see it.
std::string Describe(const PaneLayout& l) {
    auto span = [](const VerticalSpan& s) {
        return std::to_string(s.top) + "+" + std::to_string(s.height);
    };
    return "pane " + std::to_string(l.leftWidth) + "x" + std::to_string(l.leftHeight) + " right " +
           std::to_string(l.rightWidth) + " stack " + std::to_string(l.stackWidth) +
           " search box " + std::to_string(l.searchBoxWidth) + " frame at " +
           std::to_string(l.searchFrameLeft) + " | folders " + span(l.folderList) + " filter " +
           span(l.filterRow) + " files " + span(l.fileList) + " search " + span(l.searchRow) +
           " navigation " + span(l.navigationList);
}

TEST(PaneLayoutTest, DragsAndFitsKeepTheirLimits) {
    struct Case {
        const char* name;
        // Brings the design layout to where the case starts.
        std::function<void(PaneLayout&)> setUp;
        std::function<void(PaneLayout&)> act;
        // What differs from the layout after setUp.
        std::function<void(PaneLayout&)> expectedChange;
    };
    const auto none = [](PaneLayout&) {};
    const Case cases[] = {
        {"filter row dragged far up stops at top 51 with the folder list 19 high", none,
         [](PaneLayout& l) { MoveFilterRow(l, -500, 10); },
         [](PaneLayout& l) {
             // The folder list gets 51 - 32 = 19. The file list starts at 51 + 33 = 84 and still
             // ends at the search row: 259 - 84 = 175.
             l.filterRow.top = 51;
             l.folderList.height = 19;
             l.fileList = {84, 175};
         }},
        {"filter row dragged far down leaves the file list 20 high", none,
         [](PaneLayout& l) { MoveFilterRow(l, 500, 10); },
         [](PaneLayout& l) {
             l.filterRow.top = 206;
             l.folderList.height = 174;
             l.fileList = {239, 20};
         }},
        {"filter row dragged by the difference of release and press", none,
         [](PaneLayout& l) { MoveFilterRow(l, -20, 5); },
         [](PaneLayout& l) {
             l.filterRow.top = 112;
             l.folderList.height = 80;
             l.fileList = {145, 114};
         }},
        {"search row dragged far up leaves the file list 20 high", none,
         [](PaneLayout& l) { MoveSearchRow(l, -500, 10); },
         [](PaneLayout& l) {
             // The file list stays at 170, so the row stops at 170 + 20 = 190. The navigation list
             // keeps its lower end at 336: 336 - 223 = 113.
             l.searchRow.top = 190;
             l.fileList.height = 20;
             l.navigationList = {223, 113};
         }},
        {"search row dragged far down leaves the navigation list 18 high", none,
         [](PaneLayout& l) { MoveSearchRow(l, 500, 10); },
         [](PaneLayout& l) {
             l.searchRow.top = 285;
             l.fileList.height = 115;
             l.navigationList = {318, 18};
         }},
        {"a release at the press point changes nothing", none,
         [](PaneLayout& l) {
             MoveFilterRow(l, 17, 17);
             MoveSearchRow(l, 3, 3);
             MoveVerticalBar(l, 0);
         },
         none},
        {"the vertical bar moves the border by the release position", none,
         [](PaneLayout& l) { MoveVerticalBar(l, 39); },
         [](PaneLayout& l) {
             // The 39 is added on the left and taken from the right, so the two panes still sum to
             // 511.
             l.leftWidth = 200;
             l.rightWidth = 311;
             l.stackWidth = 184;
             l.searchBoxWidth = 148;
             l.searchFrameLeft = 148;
         }},
        {"the vertical bar released far right leaves the right pane 0 wide", none,
         [](PaneLayout& l) { MoveVerticalBar(l, 5000); },
         [](PaneLayout& l) {
             l.leftWidth = 511;
             l.rightWidth = 0;
             l.stackWidth = 495;
             l.searchBoxWidth = 459;
             l.searchFrameLeft = 459;
         }},
        {"the vertical bar released far left leaves the left pane 40 wide", none,
         [](PaneLayout& l) { MoveVerticalBar(l, -5000); },
         [](PaneLayout& l) {
             l.leftWidth = 40;
             l.rightWidth = 471;
             l.stackWidth = 24;
             // The search button's frame is wider than what is left: the search box is empty.
             l.searchBoxWidth = 0;
             l.searchFrameLeft = 0;
         }},
        {"in the smallest window neither row can be dragged", [](PaneLayout& l) { FitTo(l, 163); },
         [](PaneLayout& l) {
             // At height 163 the lists already stand on their floors of 19, 20 and 18, so there is
             // no room in either direction.
             MoveFilterRow(l, -50, 0);
             MoveFilterRow(l, 50, 0);
             MoveSearchRow(l, -50, 0);
             MoveSearchRow(l, 50, 0);
         },
         none},
        {"a pane too short for the floors gives 0 heights and no overlap", none,
         [](PaneLayout& l) { FitTo(l, 120); },
         [](PaneLayout& l) {
             // The stack may reach down to 120 - 8 = 112. The fit lets the folder list shrink to
             // 18, one less than a drag does, so the rows stand at 50 and 83. The navigation list
             // starts at 116, past 112, and gets 0 instead of a negative height.
             l.leftHeight = 120;
             l.filterRow.top = 50;
             l.folderList.height = 18;
             l.fileList = {83, 0};
             l.searchRow.top = 83;
             l.navigationList = {116, 0};
         }},
        {"in a pane too short, the filter row's floor wins over the file list's",
         [](PaneLayout& l) { FitTo(l, 120); }, [](PaneLayout& l) { MoveFilterRow(l, 0, 0); },
         [](PaneLayout& l) {
             // Even a drag by 0 applies the limits. The file list's 20 would need the row at 83 -
             // 20 - 33 = 30, the folder list's floor needs 51, and 51 is taken. That leaves 83 -
             // 84 = -1 for the file list, which becomes 0.
             l.filterRow.top = 51;
             l.folderList.height = 19;
             l.fileList = {84, 0};
         }},
        {"in a pane too short, the file list's floor wins over the navigation list's",
         [](PaneLayout& l) { FitTo(l, 120); }, [](PaneLayout& l) { MoveSearchRow(l, 0, 0); },
         [](PaneLayout& l) {
             // The navigation list's 18 would need the row at 112 - 18 - 33 = 61, the file list's
             // 20 needs 83 + 20 = 103, and 103 is taken.
             l.searchRow.top = 103;
             l.fileList.height = 20;
             l.navigationList = {136, 0};
         }},
        {"a width change re-applies only the navigation list's rule",
         [](PaneLayout& l) { l.navigationList.height = 42; }, [](PaneLayout& l) { FitTo(l, 344); },
         [](PaneLayout& l) { l.navigationList.height = 44; }},
    };
    for (const Case& c : cases) {
        PaneLayout layout = DesignLayout();
        c.setUp(layout);
        // Copied after setUp but before act, so fields that the case does not name are expected to
        // keep their starting values.
        PaneLayout expected = layout;
        c.expectedChange(expected);
        c.act(layout);
        EXPECT_EQ(Describe(layout), Describe(expected)) << c.name;
    }
}

TEST(PaneLayoutTest, AShorterPaneShrinksTheListsInTurnAndATallerOneGrowsTheNavigationList) {
    struct Step {
        int height;
        VerticalSpan folderList, filterRow, fileList, searchRow, navigationList;
    };
    // One layout goes through all the steps, so each result builds on the one before. The
    // navigation list gives way first, down to 18, then the file list down to 20, then the folder
    // list. At 300 the stack ends at 292: the navigation list starts at 274, the search row at
    // 241, and the file list keeps 241 - 170 = 71. On the way up only the navigation list grows:
    // 250 - 8 - 137 = 105.
    const Step steps[] = {
        {330, {32, 105}, {137, 32}, {170, 89}, {259, 32}, {292, 30}},
        {318, {32, 105}, {137, 32}, {170, 89}, {259, 32}, {292, 18}},
        {300, {32, 105}, {137, 32}, {170, 71}, {241, 32}, {274, 18}},
        {249, {32, 105}, {137, 32}, {170, 20}, {190, 32}, {223, 18}},
        {200, {32, 56}, {88, 32}, {121, 20}, {141, 32}, {174, 18}},
        // The smallest window: 209 high with 46 for frame, caption and menu bar.
        {163, {32, 19}, {51, 32}, {84, 20}, {104, 32}, {137, 18}},
        {250, {32, 19}, {51, 32}, {84, 20}, {104, 32}, {137, 105}},
        {344, {32, 19}, {51, 32}, {84, 20}, {104, 32}, {137, 199}},
    };
    PaneLayout layout = DesignLayout();
    for (const Step& step : steps) {
        FitTo(layout, step.height);
        // Copied from the fitted layout, so only the five spans are really tested here.
        PaneLayout expected = layout;
        expected.folderList = step.folderList;
        expected.filterRow = step.filterRow;
        expected.fileList = step.fileList;
        expected.searchRow = step.searchRow;
        expected.navigationList = step.navigationList;
        EXPECT_EQ(Describe(layout), Describe(expected)) << "pane height " << step.height;
    }

    // One jump to the smallest height ends where the steps do.
    PaneLayout jumped = DesignLayout();
    FitTo(jumped, 163);
    PaneLayout stepped = DesignLayout();
    // Goes down one unit at a time, 163 included, so a result that depended on the size of the
    // step would show.
    for (int height = 344; height >= 163; --height) FitTo(stepped, height);
    EXPECT_EQ(Describe(jumped), Describe(stepped));
}

// Counts the repaints that the viewer asks of its view, and what the left pane's stack looked
// like at the first one.
class RepaintCounter : public platform::ViewerPeer {
  public:
    explicit RepaintCounter(const TForm1& form) : form_(form) {}
    void TextReplaced() override {}
    void SelectionChanged() override {}
    void EnsureCaretVisible() override {}
    void SettingsChanged() override {}
    void RepaintNow() override {
        if (repaints++ == 0) stackWidthAtFirstRepaint = form_.DriveComboBox1.Width();
    }
    int repaints = 0;
    int stackWidthAtFirstRepaint = 0;

  private:
    const TForm1& form_;
};

// The handlers on the in-memory platform: the rows and the bar get their presses and
// releases as the toolkit would hand them over, and the window's client size changes as the
// toolkit reports it.
class PaneHandlersTest : public ::testing::Test {
  protected:
    // The view is attached after create and show, so repaints during the start are not counted.
    PaneHandlersTest() {
        fake.Dispatch([&] { form.FormCreate(); });
        fake.Dispatch([&] { form.FormShow(); });
        form.RichEdit1.SetPeer(&view);
    }
    // Members are destroyed in reverse order, the view before the form, so the form must let go of
    // the view first.
    ~PaneHandlersTest() override { form.RichEdit1.SetPeer(nullptr); }

    // Press and release are dispatched separately, so the form itself has to remember the press in
    // between, for the rows in Panel6DragY and Panel7DragY.
    void Drag(platform::Panel& bar, int pressY, int releaseX, int releaseY) {
        fake.Dispatch([&] { bar.OnMouseDown(0, pressY); });
        fake.Dispatch([&] { bar.OnMouseUp(releaseX, releaseY); });
    }
    static std::vector<int> Spans(std::initializer_list<const platform::Control*> controls) {
        std::vector<int> spans;
        for (const platform::Control* control : controls) {
            spans.push_back(control->Top());
            spans.push_back(control->Height());
        }
        return spans;
    }
    std::vector<int> Stack() const {
        return Spans({&form.DirectoryListBox1, &form.Panel6, &form.FileListBox1, &form.Panel7,
                      &form.ListBox1});
    }

    // The order matters: the form is built from the platform's services, and the view holds a
    // reference to the form.
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
    RepaintCounter view{form};
};

TEST_F(PaneHandlersTest, ARowMovesByTheDifferenceOfReleaseAndPress) {
    Drag(form.Panel6, 12, 0, -13);
    EXPECT_EQ(form.Panel6DragY, 12);
    EXPECT_EQ(Stack(), (std::vector<int>{32, 80, 112, 32, 145, 114, 259, 32, 292, 44}));
    // The release's x of 300 has no effect on a row. 500 - 4 = 496 goes past the limit, so the row
    // stops at 285 and the file list gets 285 - 145 = 140.
    Drag(form.Panel7, 4, 300, 500);
    EXPECT_EQ(form.Panel7DragY, 4);
    EXPECT_EQ(Stack(), (std::vector<int>{32, 80, 112, 32, 145, 140, 285, 32, 318, 18}));
    // The lists keep their left edge and width.
    EXPECT_EQ(form.FileListBox1.GetBounds(), (platform::Bounds{8, 145, 145, 140}));
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

TEST_F(PaneHandlersTest, TheVerticalBarResizesBothPanesBeforeItWidensTheStack) {
    Drag(form.Panel3, 0, 39, 70);
    EXPECT_EQ(form.Panel1.GetBounds(), (platform::Bounds{0, 0, 200, 344}));
    EXPECT_EQ(form.Panel3.GetBounds(), (platform::Bounds{200, 0, 1, 344}));
    EXPECT_EQ(form.Panel2.GetBounds(), (platform::Bounds{201, 0, 311, 344}));
    // The viewer lies 1 inside its panel on each side: 311 - 2 and 344 - 2.
    EXPECT_EQ(form.RichEdit1.GetBounds(), (platform::Bounds{1, 1, 309, 342}));
    // Panel2Resize repainted the viewer while the stack still had its old width.
    EXPECT_EQ(view.repaints, 1);
    EXPECT_EQ(view.stackWidthAtFirstRepaint, 145);
    for (const platform::Control* control : std::initializer_list<const platform::Control*>{
             &form.DriveComboBox1, &form.DirectoryListBox1, &form.FilterComboBox1,
             &form.FileListBox1, &form.Panel6, &form.ListBox1, &form.Panel7})
        EXPECT_EQ(control->Width(), 184) << control->Name();
    EXPECT_EQ(form.ComboBox1.Width(), 148);
    EXPECT_EQ(form.Panel4.GetBounds(), (platform::Bounds{148, 6, 36, 20}));
    // The stack's heights stay.
    EXPECT_EQ(Stack(), (std::vector<int>{32, 105, 137, 32, 170, 89, 259, 32, 292, 44}));
}

TEST_F(PaneHandlersTest, TheWindowsHeightReachesTheStackAndTheViewer) {
    form.Form1.SetClientSize(512, 163);
    EXPECT_EQ(form.Panel1.Height(), 163);
    EXPECT_EQ(Stack(), (std::vector<int>{32, 19, 51, 32, 84, 20, 104, 32, 137, 18}));
    EXPECT_EQ(view.repaints, 1);
    // Maximised: the navigation list and the viewer get the room.
    form.Form1.SetClientSize(1024, 700);
    // The rows stay where the small size pushed them, and the navigation list gets 700 - 8 - 137 =
    // 555.
    EXPECT_EQ(Stack(), (std::vector<int>{32, 19, 51, 32, 84, 20, 104, 32, 137, 555}));
    // The left pane keeps its 161, so the right one is 1024 - 161 - 1 = 862 wide and the viewer
    // 860.
    EXPECT_EQ(form.RichEdit1.GetBounds(), (platform::Bounds{1, 1, 860, 698}));
    EXPECT_EQ(view.repaints, 2);
}

// These are outer sizes. The 209 keeps the pane at 163 or more, the least height at which the
// floors of all three lists fit.
TEST_F(PaneHandlersTest, TheWindowCannotBeDraggedSmallerThan260By209) {
    const platform::MinMaxInfo limits = form.Form1.GetMinMaxInfo();
    EXPECT_EQ(limits.ptMinTrackSize.x, 260);
    EXPECT_EQ(limits.ptMinTrackSize.y, 209);
}

}  // namespace
}  // namespace velmora
