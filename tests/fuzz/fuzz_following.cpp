// Following a growing file: the bytes cut into appends at random places (inside a CR LF, inside
// a double-byte character, behind NULs), each turned into text as it comes and added to the
// document; checked against the byte-by-byte rule over all the bytes at once, with the line
// index that a text built whole gets.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "viewer/document_text.h"
#include "viewer/file_tail.h"
#include "viewer/text_file.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::PieceSizes pieces(input.ConsumeIntegral<std::uint32_t>());
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const std::size_t firstSize = std::min(bytes.size(), pieces.Next());
    DocumentText text(NormalizeLineBreaks(std::string_view(bytes).substr(0, firstSize)));
    // A copy that shares the bytes, as a search or the clipboard holds one: appends must leave
    // what it sees as it was.
    const DocumentText shared = text;
    const std::string sharedBytes(shared.Bytes());
    for (std::size_t at = firstSize; at < bytes.size();) {
        const std::string piece(std::string_view(bytes).substr(at, pieces.Next()));
        text.Append(AppendedText(piece, std::string_view(bytes).substr(0, at)));
        at += piece.size();
    }

    const std::string expected = fuzz::ReferenceNormalized(bytes);
    fuzz::Check(text.Bytes() == expected, "followed text",
                fuzz::Hex(text.Bytes()) + "expected " + fuzz::Hex(expected));
    const DocumentText whole{std::string_view(expected)};
    fuzz::Check(text.LineCount() == whole.LineCount(), "line count");
    for (LineIndex line(0); line < whole.LineCount(); ++line)
        fuzz::Check(text.LineStart(line) == whole.LineStart(line), "line start");
    fuzz::Check(shared.Bytes() == sharedBytes, "a shared copy keeps its bytes");
    return 0;
}
