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
    bool ended = false;
    ScanHeadings(
        RichEdit1.Document(), PositionTableCapacity + 1,
        [&] {
            // The document and the list can only change while messages are dispatched. When a
            // handler inside the pump refilled or emptied the list, or replaced the text, this
            // scan no longer matches either and ends, so list and table stay in step. Once the
            // program is ending, nobody will see the rest of the list.
            if (!services_.app.ProcessMessages()) return true;
            ended = services_.app.Terminating() || ListBox1.Generation() != generation ||
                    RichEdit1.Revision() != revision;
            return !ended;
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
    // A whole list of the text as it is can take the headings of what is appended to it.
    if (!ended && !cutShort) {
        headingsGeneration_ = generation;
        headingsRevision_ = revision;
    }
}

void TForm1::AppendHeadings(LineIndex from) {
    const DocumentText& text = RichEdit1.Document();
    std::size_t count = ListBox1.Count();
    // The last heading may stand on the line that grew: its entry would no longer match it.
    if (count > 0) {
        const Position last(PositionTable[count - 1]);
        if (text.LineOf(HeadingJumpTarget(count - 1, last)) >= from) {
            SetList1();
            return;
        }
    }
    for (const HeadingsFound& found :
         FindHeadingsInParts(text, from, text.LineCount(), PositionTableCapacity + 1 - count, 1)) {
        for (std::size_t i = 0; i < found.lines.size(); ++i) {
            if (count == PositionTableCapacity) {
                ListBox1.SetNote(CutShortNote(PositionTableCapacity));
                return;
            }
            const Position start = found.starts[i];
            ListBox1.Add(text.Slice(start, found.ends[i] - start));
            PositionTable[count] =
                static_cast<std::int32_t>((count == 0 ? start : start - 2).get());
            ++count;
        }
    }
    headingsRevision_ = RichEdit1.Revision();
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
