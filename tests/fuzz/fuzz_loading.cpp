// Loading: the line-break normalizer fed the bytes in pieces of random sizes, each piece taken
// as it stands where it needs no change and fed through otherwise, as the file loader does;
// checked against the byte-by-byte rule, with the line index that comes with the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

#include "fuzz_support.h"
#include "viewer/document_text.h"
#include "viewer/text_file.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::PieceSizes pieces(input.ConsumeIntegral<std::uint32_t>());
    const bool tryAsItStands = input.ConsumeBool();
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    ByteBuffer out;
    LineBreakNormalizer normalizer;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::string_view piece = std::string_view(bytes).substr(at, pieces.Next());
        at += piece.size();
        if (tryAsItStands) {
            // The loader reads straight to the text's end and keeps the piece there when it can.
            if (out.Capacity() < out.Size() + piece.size())
                out.Reserve(2 * (out.Size() + piece.size()));
            std::memcpy(out.MutableData() + out.Size(), piece.data(), piece.size());
            if (normalizer.TakeAsItStands(std::string_view(out.Data() + out.Size(), piece.size()),
                                          out.Size())) {
                out.SetSize(out.Size() + piece.size());
                continue;
            }
        }
        normalizer.Feed(std::string(piece), out);
    }
    normalizer.Finish(out);
    const std::string_view text = out.View();

    const std::string expected = fuzz::ReferenceNormalized(bytes);
    fuzz::Check(text == expected, "normalized text",
                fuzz::Hex(text) + "expected " + fuzz::Hex(expected));
    fuzz::Check(text.find('\0') == std::string_view::npos, "no NUL");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r')
            fuzz::Check(i + 1 < text.size() && text[i + 1] == '\n', "CR followed by LF");
        if (text[i] == '\n') fuzz::Check(i > 0 && text[i - 1] == '\r', "LF after CR");
    }

    LineStarts expectedStarts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') expectedStarts.push_back(static_cast<std::uint32_t>(i + 1));
    const LineStarts starts = normalizer.TakeLineStarts();
    fuzz::Check(starts == expectedStarts, "line starts");

    // The index the loader hands over answers as one built from the bytes.
    const DocumentText loaded(ByteBuffer(std::string(text)), starts);
    const DocumentText indexed{std::string_view(text)};
    fuzz::Check(loaded.LineCount() == indexed.LineCount(), "line count");
    for (LineIndex line(0); line < loaded.LineCount(); ++line)
        fuzz::Check(loaded.LineStart(line) == indexed.LineStart(line) &&
                        loaded.LineEnd(line) == indexed.LineEnd(line),
                    "line bounds");
    return 0;
}
