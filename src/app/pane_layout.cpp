#include "app/pane_layout.h"

#include <algorithm>

namespace velmora {
namespace {

// The stack's margins: 8 pixels on either side of the left pane.
constexpr int kSideMargins = 16;
// The filter row's top stays at or below this on a drag, leaving the folder list 19 pixels.
constexpr int kFilterRowHighestTop = 51;
// The floors that the resize rules keep while the pane gets shorter.
constexpr int kMinFolderListHeight = 18;
constexpr int kMinFileListHeight = 20;
// The navigation list ends this far above the pane's bottom edge (8) plus its own one-pixel
// gap below the search row.
constexpr int kNavigationListMargins = 9;
// The filter row moves up once the pane is shorter than its top plus this; the search row
// once the pane is shorter than its top plus this.
constexpr int kRoomBelowFilterRow = 112;
constexpr int kRoomBelowSearchRow = 59;
// What a dragged row leaves below itself for the rows and lists under it.
constexpr int kFilterRowDragRoom = 22;
constexpr int kSearchRowDragRoom = 27;

// The file list fills the room between the two rows, one pixel below the filter row.
void FitFileListBetweenRows(PaneLayout& layout) {
    layout.fileList.top = layout.filterRow.top + layout.filterRow.height + 1;
    layout.fileList.height = std::max(layout.searchRow.top - layout.fileList.top, 0);
}

// The navigation list stands one pixel below the search row.
void PlaceNavigationListBelowSearchRow(PaneLayout& layout) {
    layout.navigationList.top = layout.searchRow.top + layout.searchRow.height + 1;
}

// What the search row leaves of the pane for the navigation list.
int NavigationListHeight(const PaneLayout& layout) {
    return std::max(
        layout.leftHeight - layout.searchRow.top - layout.searchRow.height - kNavigationListMargins,
        0);
}

}  // namespace

void MoveVerticalBar(PaneLayout& layout, int x) {
    const int a = std::max(std::min(x, layout.rightWidth), kMinLeftPaneWidth - layout.leftWidth);
    layout.leftWidth += a;
    layout.rightWidth -= a;
    layout.stackWidth = layout.leftWidth - kSideMargins;
    layout.searchBoxWidth = std::max(layout.stackWidth - layout.searchFrameWidth, 0);
    layout.searchFrameLeft = layout.searchBoxWidth;
}

void MoveFilterRow(PaneLayout& layout, int y, int pressY) {
    const int top = layout.filterRow.top;
    int a = y - pressY;
    a = std::min(a, layout.navigationList.top - top - layout.filterRow.height -
                        layout.searchRow.height - kFilterRowDragRoom);
    a = std::max(a, kFilterRowHighestTop - top);
    layout.filterRow.top = top + a;
    layout.folderList.height += a;
    FitFileListBetweenRows(layout);
}

void MoveSearchRow(PaneLayout& layout, int y, int pressY) {
    const int top = layout.searchRow.top;
    int a = y - pressY;
    a = std::min(a, layout.leftHeight - top - layout.searchRow.height - kSearchRowDragRoom);
    a = std::max(a, layout.fileList.top + kMinFileListHeight - top);
    layout.searchRow.top = top + a;
    layout.fileList.height = layout.searchRow.top - layout.fileList.top;
    PlaceNavigationListBelowSearchRow(layout);
    layout.navigationList.height = NavigationListHeight(layout);
}

void FitStackToHeight(PaneLayout& layout) {
    const int height = layout.leftHeight;
    if (height < layout.filterRow.top + kRoomBelowFilterRow) {
        int d = height - layout.filterRow.top - kRoomBelowFilterRow;
        if (layout.folderList.height + d < kMinFolderListHeight)
            d = kMinFolderListHeight - layout.folderList.height;
        layout.filterRow.top += d;
        layout.folderList.height += d;
        FitFileListBetweenRows(layout);
    }
    if (height < layout.searchRow.top + kRoomBelowSearchRow) {
        // The search row stops at the file list's top rather than cover the filter row.
        const int e =
            std::max(height - layout.searchRow.top - kRoomBelowSearchRow, -layout.fileList.height);
        layout.searchRow.top += e;
        layout.fileList.height += e;
        PlaceNavigationListBelowSearchRow(layout);
    }
    layout.navigationList.height = NavigationListHeight(layout);
}

}  // namespace velmora
