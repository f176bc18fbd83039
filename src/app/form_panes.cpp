// The pane layout: the vertical bar between the panes, the filter and search rows as
// splitters, the left pane's stack following the window's height, and the smallest window.
#include "app/form1.h"
#include "app/pane_layout.h"

namespace velmora {
namespace {

// The smallest outer size of the window.
constexpr int kMinTrackWidth = 260;
constexpr int kMinTrackHeight = 209;

VerticalSpan SpanOf(const platform::Control& control) { return {control.Top(), control.Height()}; }

void SetSpan(platform::Control& control, const VerticalSpan& span) {
    control.SetBounds({control.Left(), span.top, control.Width(), span.height});
}

PaneLayout CurrentLayout(const TForm1& form) {
    PaneLayout layout;
    layout.leftWidth = form.Panel1.Width();
    layout.leftHeight = form.Panel1.Height();
    layout.rightWidth = form.Panel2.Width();
    layout.stackWidth = form.DriveComboBox1.Width();
    layout.searchBoxWidth = form.ComboBox1.Width();
    layout.searchFrameLeft = form.Panel4.Left();
    layout.searchFrameWidth = form.Panel4.Width();
    layout.folderList = SpanOf(form.DirectoryListBox1);
    layout.filterRow = SpanOf(form.Panel6);
    layout.fileList = SpanOf(form.FileListBox1);
    layout.searchRow = SpanOf(form.Panel7);
    layout.navigationList = SpanOf(form.ListBox1);
    return layout;
}

// Top to bottom; no control of the stack has a resize handler.
void ApplyStackHeights(TForm1& form, const PaneLayout& layout) {
    SetSpan(form.Panel6, layout.filterRow);
    SetSpan(form.DirectoryListBox1, layout.folderList);
    SetSpan(form.FileListBox1, layout.fileList);
    SetSpan(form.Panel7, layout.searchRow);
    SetSpan(form.ListBox1, layout.navigationList);
}

}  // namespace

void TForm1::Panel3MouseUp(int x, int) {
    PaneLayout layout = CurrentLayout(*this);
    MoveVerticalBar(layout, x);
    // Runs Panel1Resize and, as the right pane follows, Panel2Resize before going on.
    Panel1.SetWidth(layout.leftWidth);
    DriveComboBox1.SetWidth(layout.stackWidth);
    DirectoryListBox1.SetWidth(layout.stackWidth);
    FilterComboBox1.SetWidth(layout.stackWidth);
    FileListBox1.SetWidth(layout.stackWidth);
    Panel6.SetWidth(layout.stackWidth);
    ComboBox1.SetWidth(layout.searchBoxWidth);
    Panel4.SetLeft(layout.searchFrameLeft);
    ListBox1.SetWidth(layout.stackWidth);
    Panel7.SetWidth(layout.stackWidth);
}

void TForm1::Panel6MouseDown(int, int y) { Panel6DragY = y; }

void TForm1::Panel6MouseUp(int, int y) {
    PaneLayout layout = CurrentLayout(*this);
    MoveFilterRow(layout, y, Panel6DragY);
    ApplyStackHeights(*this, layout);
}

void TForm1::Panel7MouseDown(int, int y) { Panel7DragY = y; }

void TForm1::Panel7MouseUp(int, int y) {
    PaneLayout layout = CurrentLayout(*this);
    MoveSearchRow(layout, y, Panel7DragY);
    ApplyStackHeights(*this, layout);
}

void TForm1::Panel1Resize() {
    PaneLayout layout = CurrentLayout(*this);
    FitStackToHeight(layout);
    ApplyStackHeights(*this, layout);
}

void TForm1::Panel2Resize() { RichEdit1.Refresh(); }

void TForm1::WMGetMinMaxInfo(platform::MinMaxInfo& info) {
    info.ptMinTrackSize.x = kMinTrackWidth;
    info.ptMinTrackSize.y = kMinTrackHeight;
}

}  // namespace velmora
