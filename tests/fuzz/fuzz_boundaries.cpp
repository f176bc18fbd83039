// Code page 932 character boundaries and the search within a range: the document's boundary
// test (asked in random order, so its memory of the last walk is used from every side), the
// walk from a known boundary, and Find with any range, against a walk from the text's start
// and a plain search of every position.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <limits>

#include "fuzz_support.h"
#include "viewer/cp932.h"
#include "viewer/document_text.h"
#include "viewer/text_file.h"

using namespace velmora;

namespace {

// The first hit of `pattern` wholly within [start, start + length) cut at the text's end,
// beginning and ending on boundaries; -1 when none.
std::int64_t ReferenceFind(std::string_view text, const std::vector<bool>& boundary,
                           std::string_view pattern, std::int64_t start, std::int64_t length) {
    const auto size = static_cast<std::int64_t>(text.size());
    if (pattern.empty() || start > size) return -1;
    start = std::max<std::int64_t>(start, 0);
    // Written so that no sum can overflow: the room left from start on.
    const std::int64_t end = length < 0 || length > size - start ? size : start + length;
    const auto n = static_cast<std::int64_t>(pattern.size());
    for (std::int64_t p = start; p + n <= end; ++p)
        if (text.compare(static_cast<std::size_t>(p), pattern.size(), pattern) == 0 &&
            boundary[static_cast<std::size_t>(p)] && boundary[static_cast<std::size_t>(p + n)])
            return p;
    return -1;
}

std::int64_t AnyPosition(FuzzedDataProvider& input, std::int64_t size) {
    switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0:
            return std::numeric_limits<std::int64_t>::max() -
                   input.ConsumeIntegralInRange<std::int64_t>(0, 3);
        case 1:
            return -input.ConsumeIntegralInRange<std::int64_t>(1, 3);
        case 2:
            return size + input.ConsumeIntegralInRange<std::int64_t>(0, 3);
        default:
            return input.ConsumeIntegralInRange<std::int64_t>(0, size);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::size_t textLength = input.ConsumeIntegralInRange<std::size_t>(0, size);
    const std::string text = NormalizeLineBreaks(input.ConsumeBytesAsString(textLength));
    const DocumentText document{std::string_view(text)};
    const std::vector<bool> boundary = fuzz::ReferenceBoundaries(text);
    const auto length = static_cast<std::int64_t>(text.size());

    for (int round = 0; round < 64 && input.remaining_bytes() > 0; ++round) {
        const auto p = input.ConsumeIntegralInRange<std::int64_t>(0, length);
        const auto at = static_cast<std::size_t>(p);
        fuzz::Check(document.IsCharBoundary(Position(p)) == boundary[at], "IsCharBoundary",
                    std::to_string(p));
        // From any boundary at or before p.
        std::size_t known = at;
        while (!boundary[known]) --known;
        known = input.ConsumeIntegralInRange<std::size_t>(0, known);
        while (!boundary[known]) --known;
        std::size_t next = at;
        while (!boundary[next]) ++next;
        fuzz::Check(cp932::BoundaryAtOrAfter(text, known, at) == next, "BoundaryAtOrAfter",
                    std::to_string(p));
    }

    // Patterns that occur (cut from the text, so they may begin or end inside a character) and
    // any bytes, in any range, also one whose end lies beyond every position.
    while (input.remaining_bytes() > 0) {
        std::string pattern;
        if (input.ConsumeBool() && length > 0) {
            const auto from = input.ConsumeIntegralInRange<std::size_t>(0, text.size() - 1);
            pattern = text.substr(from, input.ConsumeIntegralInRange<std::size_t>(0, 6));
        } else {
            pattern = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, 4));
        }
        const std::int64_t start = AnyPosition(input, length);
        const std::int64_t range = input.ConsumeBool() ? -1 : AnyPosition(input, length);
        const std::int64_t found = document.Find(pattern, Position(start), range).get();
        const std::int64_t expected = ReferenceFind(text, boundary, pattern, start, range);
        fuzz::Check(found == expected, "Find",
                    fuzz::Hex(pattern) + "from " + std::to_string(start) + " for " +
                        std::to_string(range) + ": " + std::to_string(found) + " expected " +
                        std::to_string(expected));
    }
    return 0;
}
