#include "navigation/headings.h"

namespace velmora {

std::size_t ScanHeadings(const DocumentText& text, std::size_t capacity,
                         const std::function<bool()>& nextLine,
                         const std::function<void(const Heading&)>& add) {
    std::size_t count = 0;
    bool pending = true;
    // The line index holds every CR LF of the text, so the whole rest of the text is always
    // in reach: a long line hides nothing after it.
    for (LineIndex line = 0; line < text.LineCount() && count < capacity; ++line) {
        if (!nextLine()) break;
        const Position lineStart = text.LineStart(line);
        const Position lineEnd = text.LineEnd(line);
        if (lineEnd == lineStart) {
            pending = true;
        } else if (pending) {
            const Position tableValue = count == 0 ? lineStart : lineStart - 2;
            add(Heading{text.Slice(lineStart, lineEnd - lineStart), tableValue});
            ++count;
            pending = false;
        }
    }
    return count;
}

}  // namespace velmora
