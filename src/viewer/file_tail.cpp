#include "viewer/file_tail.h"

#include <algorithm>
#include <new>

#include "platform/failure.h"
#include "viewer/document_text.h"
#include "viewer/text_file.h"
#include "viewer/unshared_file.h"

namespace velmora {
namespace {

// The first bytes compared to tell a rotated or rewritten file: a log's first line or lines,
// read at every change, so kept short.
constexpr std::size_t kComparedHeadBytes = 4096;
// How far back a CR is looked for behind NUL bytes (a UTF-16 text has one after each byte).
constexpr std::size_t kLookBackBytes = 64;

// The bytes of the file just before `end`: enough to find a CR behind NUL bytes.
std::string BytesBefore(const UnsharedFile& file, std::uint64_t end) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(end, kLookBackBytes));
    std::string before(count, '\0');
    before.resize(file.ReadAt(before.data(), count, end - count));
    return before;
}

}  // namespace

std::string AppendedText(std::string bytes, std::string_view before) {
    // A CR that ended the bytes before (NULs aside) was made CR LF already: its LF, if it comes
    // now, adds nothing.
    const std::size_t last = before.find_last_not_of('\0');
    if (last != std::string_view::npos && before[last] == '\r') {
        const std::size_t next = bytes.find_first_not_of('\0');
        if (next != std::string::npos && bytes[next] == '\n') bytes.erase(next, 1);
    }
    // A log's lines come with CR LF and without NULs: then the bytes are the text as they are.
    if (LineBreakNormalizer().TakeAsItStands(bytes, 0)) return bytes;
    return NormalizeLineBreaks(bytes);
}

FileTail ReadFileTail(const std::string& path, std::string_view head, std::uint64_t from) {
    try {
        const UnsharedFile file(path);
        FileTail tail;
        if (file.Size() > kMaxTextLength) throw FileOpenFailure(path, OpenRefusal::kTooLarge);
        tail.size = static_cast<std::uint64_t>(std::max(file.Size(), 0LL));
        if (tail.size < from) {
            tail.rewritten = true;
            return tail;
        }
        const std::size_t compared = std::min<std::size_t>({head.size(), kComparedHeadBytes, from});
        std::string first(compared, '\0');
        if (file.ReadAt(first.data(), compared, 0) != compared ||
            std::string_view(first) != head.substr(0, compared)) {
            tail.rewritten = true;
            return tail;
        }
        if (tail.size == from) return tail;
        const auto count = static_cast<std::size_t>(tail.size - from);
        std::string bytes(count, '\0');
        if (file.ReadAt(bytes.data(), count, from) != count) throw FileUnreadFailure(path);
        tail.text = AppendedText(std::move(bytes), BytesBefore(file, from));
        return tail;
    } catch (const std::bad_alloc&) {
        throw FileOpenFailure(path, OpenRefusal::kNoMemory);
    }
}

}  // namespace velmora
