// The heading scan and the two searches: the headings against a reading of the text line by
// line, and the streamed search over a file's stored bytes, fed in pieces of random sizes,
// against the search in the document that loading the same bytes gives.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "navigation/headings.h"
#include "navigation/search_stream.h"
#include "viewer/document_text.h"
#include "viewer/text_file.h"

using namespace velmora;

namespace {

struct ReferenceHeading {
    std::string text;
    Position position;
    bool operator==(const ReferenceHeading&) const = default;
};

// The first line that is not blank, and each one that is not blank after one or more blank
// lines; the first one's position is its start, each later one's the CR before it.
std::vector<ReferenceHeading> ReferenceHeadings(const std::string& text, std::size_t capacity) {
    std::vector<ReferenceHeading> headings;
    bool afterBlank = true;
    std::size_t start = 0;
    while (headings.size() < capacity) {
        std::size_t end = text.find("\r\n", start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        if (end == start) {
            afterBlank = true;
        } else if (afterBlank) {
            const auto position = static_cast<Position>(headings.empty() ? start : start - 2);
            headings.push_back({text.substr(start, end - start), position});
            afterBlank = false;
        }
        if (last) break;
        start = end + 2;
    }
    return headings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::PieceSizes pieces(input.ConsumeIntegral<std::uint32_t>());
    const auto capacity = input.ConsumeIntegralInRange<std::size_t>(1, 40);
    const bool keyFromText = input.ConsumeBool();
    const auto keyLength = input.ConsumeIntegralInRange<std::size_t>(1, 8);
    const auto keyAt = input.ConsumeIntegral<std::uint16_t>();
    const std::string stored = input.ConsumeRemainingBytesAsString();
    const std::string text = NormalizeLineBreaks(stored);
    const DocumentText document{std::string_view(text)};

    std::vector<ReferenceHeading> headings;
    ScanHeadings(
        document, capacity, [] { return true; },
        [&](const Heading& h) {
            headings.push_back({std::string(h.text), h.position});
        });
    fuzz::Check(headings == ReferenceHeadings(text, capacity), "headings");

    // A key cut from the text, so it often occurs and may hold a line break or half of a
    // character, or from the stored bytes, which may hold a lone CR or a NUL.
    const std::string& source = keyFromText ? text : stored;
    if (source.empty()) return 0;
    const std::string key = source.substr(keyAt % source.size(), keyLength);
    StreamTextSearch stream(key);
    for (std::size_t at = 0; at < stored.size();) {
        const std::string_view piece = std::string_view(stored).substr(at, pieces.Next());
        at += piece.size();
        stream.Feed(piece);
    }
    const bool inDocument = document.Find(key, Position(0), -1) != kNoPosition;
    fuzz::Check(stream.Finish() == inDocument, "the streamed search agrees with the document's",
                fuzz::Hex(key) + (inDocument ? "found in the document" : "not in the document"));
    return 0;
}
