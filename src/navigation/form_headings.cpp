#include "app/form1.h"
#include "navigation/headings.h"
#include "navigation/navigation_texts.h"

namespace velmora {

void TForm1::SetList1() {
    ListBox1.Clear();
    RichEdit1.ClearMarks();
    ListMode = lmHeadings;
    const std::uint64_t generation = ListBox1.Generation();
    const std::uint64_t revision = RichEdit1.Revision();
    // The scan looks for one heading more than the table holds: it tells that the list stops
    // short, and is not listed.
    bool cutShort = false;
    ScanHeadings(
        RichEdit1.Document(), PositionTableCapacity + 1,
        [&] {
            // The document and the list can only change while messages are dispatched. When a
            // handler inside the pump refilled or emptied the list, or replaced the text, this
            // scan no longer matches either and ends, so list and table stay in step. Once the
            // program is ending, nobody will see the rest of the list.
            if (!services_.app.ProcessMessages()) return true;
            return !services_.app.Terminating() && ListBox1.Generation() == generation &&
                   RichEdit1.Revision() == revision;
        },
        [&](const Heading& heading) {
            const std::size_t index = ListBox1.Count();
            if (index == PositionTableCapacity) {
                cutShort = true;
                return;
            }
            ListBox1.Add(heading.text);
            PositionTable[index] = static_cast<std::int32_t>(heading.position.get());
        });
    if (cutShort) ListBox1.SetNote(CutShortNote(PositionTableCapacity));
}

void TForm1::ListBox1Click() {
    const int i = ListBox1.ItemIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= ListBox1.Count()) return;
    const auto entry = static_cast<std::size_t>(i);
    if (ListMode == lmHeadings) {
        JumpTo(RichEdit1, HeadingJumpTarget(entry, Position(PositionTable[entry])));
    } else if (ListMode == lmSearchHits) {
        SelectSearchHit(entry);
    }
}

}  // namespace velmora
