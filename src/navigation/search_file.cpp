#include "navigation/search_file.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_map>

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
    return LoadTextFile(path).Find(key, Position(0), -1) != kNoPosition;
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

std::vector<FileSearchResult> SearchFiles(const std::vector<std::string>& listed,
                                          std::string_view key, const std::function<bool()>& goOn) {
    // A path listed twice is read once: two readers at once would lock each other out, and
    // the second reading would find nothing new.
    std::vector<std::string> paths;
    std::vector<std::size_t> readAs(listed.size());
    {
        std::unordered_map<std::string_view, std::size_t> seen;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const auto [at, added] = seen.try_emplace(listed[i], paths.size());
            if (added) paths.push_back(listed[i]);
            readAs[i] = at->second;
        }
    }
    std::vector<FileSearchResult> results(paths.size());
    if (goOn && !goOn()) return std::vector<FileSearchResult>(listed.size());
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
    // another name (a link): it is tried again alone.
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
    std::vector<FileSearchResult> perEntry(listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) perEntry[i] = results[readAs[i]];
    return perEntry;
}

}  // namespace velmora
