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

}  // namespace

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
        // One byte before: a CR that ended the last reading was already made CR LF.
        std::string raw(count + 1, '\0');
        const std::size_t before = from > 0 ? 1 : 0;
        const std::size_t got = file.ReadAt(raw.data() + 1 - before, count + before, from - before);
        if (got != count + before) throw FileUnreadFailure(path);
        std::string_view bytes(raw.data() + 1 - before, got);
        if (before == 1) {
            const bool crBefore = bytes[0] == '\r';
            bytes.remove_prefix(1);
            if (crBefore && !bytes.empty() && bytes[0] == '\n') bytes.remove_prefix(1);
        }
        tail.text = NormalizeLineBreaks(bytes);
        return tail;
    } catch (const std::bad_alloc&) {
        throw FileOpenFailure(path, OpenRefusal::kNoMemory);
    }
}

}  // namespace velmora
