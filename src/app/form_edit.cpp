// The Edit menu's and the viewer's context menu's copy and select-all commands.
#include "app/form1.h"

namespace velmora {
namespace {

// The copy item is offered for any selection; select-all only while the selection leaves at
// least three positions of the text out (so never for a text shorter than three). The
// selection's length is read afresh for each item.
void EnableCopyAndSelectAll(const Viewer& viewer, platform::MenuItem& copy,
                            platform::MenuItem& selectAll) {
    copy.SetEnabled(viewer.SelLength() != 0);
    selectAll.SetEnabled(viewer.SelLength() <= viewer.GetTextLen() - 3);
}

// The whole text, to its last byte.
void SelectAll(Viewer& viewer) {
    viewer.SetSelStart(Position(0));
    viewer.SetSelLength(viewer.GetTextLen());
}

}  // namespace

void TForm1::Edit1Click() {
    EnableCopyAndSelectAll(RichEdit1, *Copy2, *All1);
    EnableListSteps();
}

void TForm1::RichEdit1MouseUp() { EnableCopyAndSelectAll(RichEdit1, *Copy1, *All2); }

void TForm1::Copy1Click() { RichEdit1.CopyToClipboard(); }

void TForm1::Copy2Click() { RichEdit1.CopyToClipboard(); }

void TForm1::All1Click() { SelectAll(RichEdit1); }

void TForm1::All2Click() { SelectAll(RichEdit1); }

}  // namespace velmora
