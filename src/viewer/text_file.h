#pragma once

#include <string>
#include <string_view>

#include "viewer/document_text.h"

namespace velmora {

// Turns a file's bytes into document text as they stream in: CR LF stays, a lone CR and a lone
// LF each become CR LF, NUL bytes are dropped. A CR at the end of one piece waits for the next to tell whether it is
// followed by its LF.
class LineBreakNormalizer {
public:
    // Appends the normalized form of the piece to `out`, growing it as needed.
    void Feed(std::string_view piece, ByteBuffer& out);
    // Ends the stream (a CR still waiting becomes CR LF).
    void Finish(ByteBuffer& out);

private:
    void FeedByte(char c, char*& dst);
    // A CR has been written whose LF is still to be decided: the next byte's, or one added.
    bool pendingCr_ = false;
};

std::string NormalizeLineBreaks(std::string_view bytes);

// Reads a file whole as document text: read-only and unshared (on Linux under a non-blocking
// exclusive flock, so a file that another process holds locked cannot be opened). Fails with
// "ﾌｧｲﾙ %s は開けません" naming the path when the file cannot be opened, names a folder or
// anything else that is not a regular file, or would give a text longer than kMaxTextLength.
DocumentText LoadTextFile(const std::string& path);

}  // namespace velmora
