#pragma once

namespace velmora {

// A control's vertical place in the left pane.
struct VerticalSpan {
    int top = 0;
    int height = 0;
    bool operator==(const VerticalSpan&) const = default;
};

// The panes as the splitter rules see them, in pixels relative to each control's parent: the
// left pane's stack top to bottom and the widths that a move of the vertical bar sets. The
// folder list's top and the rows' heights never change.
struct PaneLayout {
    int leftWidth = 0;   // Panel1
    int leftHeight = 0;  // Panel1: the window's client height
    int rightWidth = 0;  // Panel2
    // DriveComboBox1 and every control of the stack, the filter box inside the filter row too.
    int stackWidth = 0;
    int searchBoxWidth = 0;       // ComboBox1
    int searchFrameLeft = 0;      // Panel4, right of the search box
    int searchFrameWidth = 0;     // Panel4
    VerticalSpan folderList;      // DirectoryListBox1
    VerticalSpan filterRow;       // Panel6
    VerticalSpan fileList;        // FileListBox1
    VerticalSpan searchRow;       // Panel7
    VerticalSpan navigationList;  // ListBox1
    bool operator==(const PaneLayout&) const = default;
};

// The left pane is never narrower than this, so that its controls keep room inside the
// 8-pixel margins.
constexpr int kMinLeftPaneWidth = 40;

// A release of the vertical bar `x` pixels right of it (negative: left): the left pane takes
// the difference, at least kMinLeftPaneWidth wide, and the right pane gives it, down to 0
// wide. The stack's controls take the pane's width less the margins; the search box leaves
// room for its button's frame, never a negative width.
void MoveVerticalBar(PaneLayout& layout, int x);

// A release of the filter row at `y` after a press at `pressY`, both relative to the row: the
// row moves by the difference, its top not above 51 (folder list at least 19 high) and the
// file list kept at least 20 high. Where a short pane leaves no room for both limits, the
// folder list's wins and the file list's height is no less than 0.
void MoveFilterRow(PaneLayout& layout, int y, int pressY);

// A release of the search row at `y` after a press at `pressY`: the row moves by the
// difference, the file list kept at least 20 high and the navigation list at least 18 (8
// pixels above the pane's bottom). Where a short pane leaves no room for both, the file
// list's limit wins and the navigation list's height is no less than 0.
void MoveSearchRow(PaneLayout& layout, int y, int pressY);

// Fits the stack to `leftHeight`: a shorter pane shrinks the navigation list first (down to
// 18), then moves the search row up and shrinks the file list (down to 20), then moves the
// filter row up and shrinks the folder list (down to 18); in a pane too short for that the
// file list and then the navigation list get 0 high, and the search row never comes above the
// file list's top. A taller pane gives all new height to the navigation list.
void FitStackToHeight(PaneLayout& layout);

}  // namespace velmora
