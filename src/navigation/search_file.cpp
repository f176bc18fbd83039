#include "navigation/search_file.h"

#include "navigation/search_stream.h"
#include "viewer/text_file.h"
#include "viewer/unshared_file.h"

namespace velmora {
namespace {

// Small enough to stay in the cache between the read and the search.
constexpr std::size_t kPieceSize = 256u << 10;

// Loading makes at most two bytes of each stored byte, so up to this size the text always fits
// a viewer; a larger file is loaded whole, which also tells whether it fits.
bool MayExceedTextLimit(long long fileSize) { return 2 * fileSize > kMaxTextLength; }

bool LoadedTextContains(const std::string& path, std::string_view key) {
    return LoadTextFile(path).Find(key, 0, -1) >= 0;
}

}  // namespace

bool FileContainsText(const std::string& path, std::string_view key,
                      const std::function<bool()>& goOn) {
    {
        UnsharedFile file(path);
        if (!MayExceedTextLimit(file.Size())) {
            StreamTextSearch search(key);
            for (;;) {
                if (goOn && !goOn()) return false;
                const std::size_t got = file.Read(search.Room(kPieceSize), kPieceSize);
                if (got == 0) break;
                if (search.Commit(got)) return true;
            }
            return search.Finish();
        }
    }
    // Closed first: loading opens the file anew.
    return LoadedTextContains(path, key);
}

}  // namespace velmora
