#include "navigation/search_file.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "navigation/search_stream.h"
#include "viewer/text_file.h"
#include "viewer/unshared_file.h"
#include "viewer/worker_threads.h"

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

std::vector<FileSearchResult> SearchFiles(const std::vector<std::string>& paths, std::string_view key,
                                          const std::function<bool()>& goOn) {
    std::vector<FileSearchResult> results(paths.size());
    if (goOn && !goOn()) return results;
    std::atomic<bool> ended = false;
    const auto workersGoOn = [&ended] { return !ended.load(std::memory_order_relaxed); };
    WorkerThreads workers(std::max(1u, std::thread::hardware_concurrency()));
    // Each file's failure is its own result; none ends the others.
    workers.Run(
        paths.size(),
        [&](std::size_t i) {
            if (ended) return;
            try {
                const bool holdsKey = FileContainsText(paths[i], key, workersGoOn);
                if (ended) return;
                results[i].holdsKey = holdsKey;
            } catch (...) {
                results[i].failure = std::current_exception();
            }
            results[i].done = true;
        },
        [&] {
            if (goOn && !goOn()) ended = true;
        });
    // A file that failed may have failed only because another thread held it open under
    // another entry of the list (a name listed twice, a link): it is tried again alone.
    for (std::size_t i = 0; i < paths.size() && !ended; ++i) {
        if (!results[i].failure) continue;
        if (goOn && !goOn()) break;
        try {
            results[i].holdsKey = FileContainsText(paths[i], key);
            results[i].failure = nullptr;
        } catch (...) {
            results[i].failure = std::current_exception();
        }
    }
    return results;
}

}  // namespace velmora
