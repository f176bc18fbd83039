/*
 * Checks how aligned controls share a window's client area and in which order their resize
 * handlers run. The fixture docks two panes to the left and lets a third fill the rest, with a
 * child filling that one. A test then changes one size or position and compares the bounds of the
 * controls with the log that the handlers write. The layout has finished by the time the changing
 * call returns, so no message loop is needed.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/window.h"

namespace velmora::platform {
namespace {

// The main window's docking: two panes docked left, one filling the rest with a child that
// fills it inside its one-pixel bevel.
class DockingTest : public ::testing::Test {
protected:
    DockingTest() {
        left.SetAlign(window, alLeft);
        bar.SetAlign(window, alLeft);
        right.SetAlign(window, alClient);
        viewer.SetAlign(right, alClient);
        for (Control* control : std::initializer_list<Control*>{&left, &bar, &right, &viewer}) {
            // Attached after the docking, so the log holds just what a test causes. The pointer is
            // captured by value because the loop variable is gone when the handler runs.
            control->OnResize = [this, control] {
                resized.push_back(control->Name() + " " + Describe(control->GetBounds()));
            };
        }
    }

    static std::string Describe(const Bounds& b) {
        return std::to_string(b.Left) + "," + std::to_string(b.Top) + " " +
               std::to_string(b.Width) + "x" + std::to_string(b.Height);
    }

    // The client area, 512 by 344, is what gets divided, not the outer 520 by 390. The widths 161
    // + 1 + 350 add up to 512.
    Window window{"Form1", {0, 0, 520, 390}, 512, 344};
    Panel left{"Panel1", {0, 0, 161, 344}, Bevel::None, Bevel::Raised};
    Panel bar{"Panel3", {161, 0, 1, 344}};
    Panel right{"Panel2", {162, 0, 350, 344}, Bevel::Raised};
    Control viewer{"RichEdit1", {1, 1, 348, 342}};
    std::vector<std::string> resized;
};

TEST_F(DockingTest, TheDesignIsAlreadyDocked) {
    EXPECT_EQ(left.GetBounds(), (Bounds{0, 0, 161, 344}));
    EXPECT_EQ(bar.GetBounds(), (Bounds{161, 0, 1, 344}));
    EXPECT_EQ(right.GetBounds(), (Bounds{162, 0, 350, 344}));
    EXPECT_EQ(viewer.GetBounds(), (Bounds{1, 1, 348, 342}));
}

// The filling pane gets 512 - 201 = 311, and its child 2 less for the bevel on both sides. Panel3
// moves but keeps its size, so its handler does not run.
TEST_F(DockingTest, WritingAWidthReDocksTheSiblingsAndRunsTheirResizeBeforeItReturns) {
    left.SetWidth(200);
    EXPECT_EQ(bar.GetBounds(), (Bounds{200, 0, 1, 344}));
    EXPECT_EQ(right.GetBounds(), (Bounds{201, 0, 311, 344}));
    EXPECT_EQ(viewer.GetBounds(), (Bounds{1, 1, 309, 342}));
    // Each handler sees its control already in place; the pane's child is placed before it.
    EXPECT_EQ(resized, (std::vector<std::string>{"Panel1 0,0 200x344", "RichEdit1 1,1 309x342",
                                                 "Panel2 201,0 311x344"}));

    // Squeezed beyond the window's right edge, the filling pane is 0 wide, never negative.
    left.SetWidth(600);
    // 512 - 601 would be -89. The child is held at 0 as well, not at 0 - 2.
    EXPECT_EQ(right.GetBounds(), (Bounds{601, 0, 0, 344}));
    EXPECT_EQ(viewer.GetBounds(), (Bounds{1, 1, 0, 342}));
}

TEST_F(DockingTest, TheClientAreaSizeReachesEveryDockedControl) {
    window.SetClientSize(552, 163);
    EXPECT_EQ(left.GetBounds(), (Bounds{0, 0, 161, 163}));
    EXPECT_EQ(bar.GetBounds(), (Bounds{161, 0, 1, 163}));
    EXPECT_EQ(right.GetBounds(), (Bounds{162, 0, 390, 163}));
    EXPECT_EQ(resized, (std::vector<std::string>{"Panel1 0,0 161x163", "Panel3 161,0 1x163",
                                                 "RichEdit1 1,1 388x161",
                                                 "Panel2 162,0 390x163"}));
    resized.clear();
    // Setting the same size again must not run a handler.
    window.SetClientSize(552, 163);
    EXPECT_TRUE(resized.empty());
}

// A left-docked control keeps just the written width; its position and height come from the
// window. For a filling control nothing written survives: the pane goes back to 512 - 171 = 341.
TEST_F(DockingTest, AnAlignedControlKeepsTheEdgesItsAlignmentFixes) {
    left.SetBounds({5, 20, 170, 100});
    EXPECT_EQ(left.GetBounds(), (Bounds{0, 0, 170, 344}));
    right.SetWidth(10);
    viewer.SetTop(50);
    EXPECT_EQ(right.GetBounds(), (Bounds{171, 0, 341, 344}));
    EXPECT_EQ(viewer.GetBounds(), (Bounds{1, 1, 339, 342}));
}

// Controls docked to the same side are placed in order of their left edge, so -1 puts the bar
// ahead of the pane at 0. The two swap places and the filling pane stays at 162.
TEST_F(DockingTest, ADockedPaneMovedToTheFarLeftDocksFirst) {
    bar.SetLeft(-1);
    EXPECT_EQ(bar.GetBounds(), (Bounds{0, 0, 1, 344}));
    EXPECT_EQ(left.GetBounds(), (Bounds{1, 0, 161, 344}));
    EXPECT_EQ(right.GetBounds(), (Bounds{162, 0, 350, 344}));
}

TEST_F(DockingTest, AWriteFromAResizeHandlerDuringTheLayoutGetsAnotherPass) {
    // The filling pane narrows the left pane once it gets wider than 400.
    right.OnResize = [this] {
        resized.push_back("Panel2 " + Describe(right.GetBounds()));
        if (right.Width() > 400) left.SetWidth(100);
    };
    window.SetClientSize(600, 344);
    EXPECT_EQ(left.GetBounds(), (Bounds{0, 0, 100, 344}));
    EXPECT_EQ(bar.GetBounds(), (Bounds{100, 0, 1, 344}));
    EXPECT_EQ(right.GetBounds(), (Bounds{101, 0, 499, 344}));
    EXPECT_EQ(viewer.GetBounds(), (Bounds{1, 1, 497, 342}));
}

}  // namespace
}  // namespace velmora::platform
