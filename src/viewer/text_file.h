#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/document_text.h"

namespace velmora {

// Turns a file's bytes into document text as they stream in: CR LF stays, a lone CR and a lone
// LF each become CR LF, NUL bytes are dropped. A CR at the end of one piece waits for the next
// to tell whether it is followed by its LF. The start of every line is recorded on the way, so
// the text needs no second pass for its line index.
class LineBreakNormalizer {
public:
    // Appends the normalized form of the piece to `out`, growing it as needed.
    void Feed(std::string_view piece, ByteBuffer& out);
    // Whether a piece that already stands at the end of the text (at offset `at`) needs no
    // change: it holds no NUL, its only breaks are CR LF pairs, and it does not end inside one.
    // Such a piece is kept as it was read, without a copy.
    bool TakeAsItStands(std::string_view piece, std::size_t at);
    // Ends the stream (a CR still waiting becomes CR LF).
    void Finish(ByteBuffer& out);
    // Makes room for the starts of about this many lines in one allocation.
    void ReserveLines(std::size_t lines) { lineStarts_.reserve(lines); }
    // The offsets of the line starts of the text written so far, 0 first.
    std::vector<std::uint32_t> TakeLineStarts() { return std::move(lineStarts_); }

private:
    void FeedByte(char c, char*& dst);
    void LineStartsAt(std::size_t offset) { lineStarts_.push_back(static_cast<std::uint32_t>(offset)); }

    // A CR has been written whose LF is still to be decided: the next byte's, or one added.
    bool pendingCr_ = false;
    // The text being written by Feed.
    const char* base_ = nullptr;
    std::vector<std::uint32_t> lineStarts_{0};
};

std::string NormalizeLineBreaks(std::string_view bytes);

// Reads a file whole as document text: read-only and unshared (on Linux under a non-blocking
// exclusive flock, so a file that another process holds locked cannot be opened). Fails with
// "ﾌｧｲﾙ %s は開けません" naming the path when the file cannot be opened, names a folder or
// anything else that is not a regular file, is larger than kMaxTextLength, or would give a text
// longer than that.
DocumentText LoadTextFile(const std::string& path);

}  // namespace velmora
