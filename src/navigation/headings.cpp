#include "navigation/headings.h"

namespace velmora {

std::size_t ScanHeadings(const DocumentText& text, std::size_t capacity,
                         const std::function<bool()>& nextLine,
                         const std::function<void(const Heading&)>& add) {
    const Position length = text.Length();
    std::size_t count = 0;
    bool pending = true;
    Position lineStart = 0;
    while (count < capacity) {
        if (!nextLine()) break;
        // The whole rest of the text is searched, so a long line hides nothing after it.
        const Position lineBreak = text.Find("\r\n", lineStart, -1);
        const Position lineEnd = lineBreak < 0 ? length : lineBreak;
        if (lineEnd == lineStart) {
            pending = true;
        } else if (pending) {
            const Position tableValue = count == 0 ? lineStart : lineStart - 2;
            add(Heading{text.Slice(lineStart, lineEnd - lineStart), tableValue});
            ++count;
            pending = false;
        }
        if (lineBreak < 0) break;
        lineStart = lineBreak + 2;
    }
    return count;
}

}  // namespace velmora
