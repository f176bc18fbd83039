#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "viewer/document_text.h"
#include "viewer/parallel_load.h"

namespace velmora {

// Turns a file's bytes into document text as they stream in: CR LF stays, a lone CR and a lone
// LF each become CR LF, NUL bytes are dropped. A CR at the end of one piece waits for the next
// to tell whether it is followed by its LF. The start of every line is recorded on the way, so
// the text needs no second pass for its line index.
class LineBreakNormalizer {
public:
    LineBreakNormalizer() = default;
    // A normalizer for one part of a text: `crBefore` tells whether the last byte before the
    // part (NULs aside) is a CR still waiting for its LF. It records the line starts inside its
    // part only, so 0 is among them only for the part that `beginsText`.
    LineBreakNormalizer(bool crBefore, bool beginsText)
        : pendingCr_(crBefore), lineStarts_(beginsText ? 1 : 0, 0) {}

    // Appends the normalized form of the piece to `out`, growing it as needed.
    void Feed(std::string_view piece, ByteBuffer& out);
    // Writes the normalized form of the piece at `dst`, which stands at offset `at` of the text
    // and has room for 2 × the piece's size bytes. Returns the end of what it wrote.
    char* FeedTo(std::string_view piece, char* dst, std::size_t at);
    // Whether a piece that already stands at the end of the text (at offset `at`) needs no
    // change: it holds no NUL, its only breaks are CR LF pairs, and it does not end inside one.
    // Such a piece is kept as it was read, without a copy.
    bool TakeAsItStands(std::string_view piece, std::size_t at);
    // Ends the stream (a CR still waiting becomes CR LF).
    void Finish(ByteBuffer& out);
    // Whether a CR has been written whose LF is still to come.
    bool PendingCr() const { return pendingCr_; }
    // Makes room for the starts of about this many lines in one allocation.
    void ReserveLines(std::size_t lines) { lineStarts_.reserve(lines); }
    // The offsets of the line starts of the text written so far, 0 first.
    LineStarts TakeLineStarts() { return std::move(lineStarts_); }
    // From now on writes the line starts to [first, last) instead of keeping them, those
    // recorded so far first. A start that finds no room there is not written: LineStartsFit
    // then tells false.
    void WriteLineStartsTo(std::uint32_t* first, std::uint32_t* last);
    // Where the next line start that WriteLineStartsTo asked for goes.
    const std::uint32_t* LineStartsEnd() const { return into_; }
    bool LineStartsFit() const { return fit_; }

private:
    void FeedByte(char c, char*& dst);
    // Writes a block that holds no CR and no NUL with each of its LFs (`lfBits`) made CR LF.
    char* ExpandLfs(const char* block, unsigned lfBits, char* dst);
    // The same, faster, for a block followed by at least two more of the piece: it reads up to
    // a block past this one and writes up to a block past its own output.
    char* ExpandLfsAhead(const char* block, unsigned lfBits, char* dst);
    void LineStartsAt(std::size_t offset) {
        if (!into_)
            lineStarts_.push_back(static_cast<std::uint32_t>(offset));
        else if (into_ != intoEnd_)
            *into_++ = static_cast<std::uint32_t>(offset);
        else
            fit_ = false;
    }
    // The offset in the text of a place that FeedTo writes.
    std::size_t OffsetOf(const char* dst) const { return feedAt_ + static_cast<std::size_t>(dst - feedStart_); }

    // A CR has been written whose LF is still to be decided: the next byte's, or one added.
    bool pendingCr_ = false;
    // Where the piece being written by FeedTo begins, in memory and in the text.
    const char* feedStart_ = nullptr;
    std::size_t feedAt_ = 0;
    LineStarts lineStarts_{0};
    // Where WriteLineStartsTo puts the line starts, when it was called.
    std::uint32_t* into_ = nullptr;
    std::uint32_t* intoEnd_ = nullptr;
    bool fit_ = true;
};

std::string NormalizeLineBreaks(std::string_view bytes);

// A file that gave fewer bytes than it had when it was opened: it shrank, or a read failed.
FileOpenFailure FileUnreadFailure(const std::string& path);

// How many threads read a file of this size: one per 16 MiB, at most one per core and 16.
unsigned LoadThreadsFor(long long fileSize);

// Reads a file whole as document text: read-only and unshared (on Linux under a non-blocking
// exclusive flock, so a file that another process holds locked cannot be opened), the lock
// held until the whole file is read. A file is read up to the size it had when it was opened,
// in ranges by `threads` threads at once (0: LoadThreadsFor its size); `progress` is told on
// the calling thread how far the reading has come. Fails with a FileOpenFailure naming the path
// and its cause when the file cannot be opened, names a folder or anything else that is not a
// regular file, is larger than kMaxTextLength, shrinks or cannot be read while it is read,
// would give a text longer than kMaxTextLength, or finds no memory for its text (kNoMemory);
// nothing is left of a failed load.
// `head`, when given, receives the file's first bytes as they are on disk (at most
// kLoadedHeadBytes), before any NUL is dropped or line break changed; `size`, how many of the
// file's bytes the text was read from.
DocumentText LoadTextFile(const std::string& path, unsigned threads = 0, const LoadProgress& progress = {},
                          std::string* head = nullptr, std::uint64_t* size = nullptr);

// Gives up to `count` bytes of a stream at `into`; 0 at its end.
using PieceReader = std::function<std::size_t(char* into, std::size_t count)>;

// The document text of the bytes that `read` gives until it gives 0, made as LoadTextFile
// makes it. `sizeHint` (0 when unknown) is how many bytes are expected: room for their text is
// reserved at once. Fails with kTooLarge naming `path` as soon as the text outgrows
// kMaxTextLength; a failure of `read` reaches the caller as it was thrown.
DocumentText StreamText(const PieceReader& read, std::size_t sizeHint, const std::string& path);

// How many of a file's first bytes LoadTextFile hands over as they are on disk.
constexpr std::size_t kLoadedHeadBytes = 64 * 1024;

// Reads a file whole as it is on disk, under the same contract as LoadTextFile (read-only,
// unshared, regular files only, at most kMaxTextLength bytes), into a buffer with `room` bytes
// to spare after them. `progress` is told on the calling thread now and then how far the
// reading has come; a failure that it throws gives the reading up. Fails with a
// FileOpenFailure naming the path and its cause as LoadTextFile does.
ByteBuffer ReadFileBytes(const std::string& path, std::size_t room, const LoadProgress& progress = {});

}  // namespace velmora
