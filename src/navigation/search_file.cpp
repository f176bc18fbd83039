#include "navigation/search_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "navigation/hit_finder.h"
#include "navigation/pattern_finder.h"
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

}  // namespace

bool TextContainsKey(const DocumentText& text, std::string_view key, bool ignoreCase) {
    if (key.empty()) return false;
    if (ignoreCase)
        return HitFinder(text, case_fold::FoldedKey(key), 1).Next(Position(0)) != kNoPosition;
    return text.Find(key, Position(0), -1) != kNoPosition;
}

namespace {

bool LoadedTextContains(const std::string& path, std::string_view key, bool ignoreCase) {
    return TextContainsKey(LoadTextFile(path), key, ignoreCase);
}

// The lines of a file's text as they arrive piece by piece, matched against a pattern. Every
// CR and every LF ends a line: the document's line breaks are those bytes made CR LF, and the
// empty line between the CR and the LF of a break can hold no match, as no match is empty.
class StreamLineMatch {
  public:
    StreamLineMatch(const LinePattern& pattern, std::size_t& givenUp)
        : pattern_(pattern), matcher_(pattern), givenUp_(givenUp) {}

    char* Room(std::size_t size) {
        const std::size_t need = window_.Size() + size;
        if (need > window_.Capacity())
            window_.Reserve(std::max(need, window_.Capacity() + window_.Capacity() / 2));
        return window_.MutableData() + window_.Size();
    }
    // Takes the `count` bytes read into the room; true once a line matched.
    bool Commit(std::size_t count) {
        TakeWithoutNul(count);
        const std::string_view text = window_.View();
        const std::size_t lastBreak = text.find_last_of("\r\n");
        if (lastBreak == std::string_view::npos) return false;
        if (MatchLines(text.substr(0, lastBreak + 1))) return true;
        const std::size_t rest = text.size() - lastBreak - 1;
        std::memmove(window_.MutableData(), text.data() + lastBreak + 1, rest);
        window_.SetSize(rest);
        return false;
    }
    // The file has ended: its last line, which no break ends.
    bool Finish() { return MatchLines(window_.View()); }

  private:
    // NUL bytes are dropped on loading; most files hold none, and then nothing moves.
    void TakeWithoutNul(std::size_t count) {
        char* const begin = window_.MutableData() + window_.Size();
        char* end = begin + count;
        if (std::memchr(begin, '\0', count)) end = std::remove(begin, end, '\0');
        window_.SetSize(static_cast<std::size_t>(end - window_.MutableData()));
    }
    // Matches the lines of `lines` that hold the required literal; true at the first match.
    bool MatchLines(std::string_view lines) {
        for (std::size_t at = 0; at < lines.size();) {
            const char* const found =
                pattern_.FindLiteral(lines.data() + at, lines.data() + lines.size());
            if (!found) return false;
            const auto candidate = static_cast<std::size_t>(found - lines.data());
            std::size_t start = at;
            if (candidate > at) {
                const std::size_t before = lines.substr(at, candidate - at).find_last_of("\r\n");
                if (before != std::string_view::npos) start = at + before + 1;
            }
            std::size_t end = lines.find_first_of("\r\n", candidate);
            if (end == std::string_view::npos) end = lines.size();
            bool matched = false;
            if (!ForEachLineMatch(matcher_, lines.substr(start, end - start), 0,
                                  [&](const LineMatch&) {
                                      matched = true;
                                      return false;
                                  }))
                ++givenUp_;
            if (matched) return true;
            at = end + 1;
        }
        return false;
    }

    const LinePattern& pattern_;
    LineMatcher matcher_;
    std::size_t& givenUp_;
    // The bytes after the last line break matched, then room for the next piece.
    ByteBuffer window_;
};

}  // namespace

bool FileMatchesPattern(const std::string& path, const LinePattern& pattern, std::size_t& givenUp,
                        const std::function<bool()>& goOn) {
    {
        UnsharedFile file(path);
        if (!MayExceedTextLimit(file.Size())) {
            StreamLineMatch lines(pattern, givenUp);
            const std::size_t givenUpBefore = givenUp;
            for (;;) {
                if (goOn && !goOn()) return false;
                // A file of lines that run away is left, as a whole text would be, once they
                // have taken their time; the lines given up tell that a match may stand there.
                if (kLineTime * static_cast<std::int64_t>(givenUp - givenUpBefore) >=
                    kTimeForLinesGivenUp)
                    return false;
                const std::size_t got = file.Read(lines.Room(kPieceSize), kPieceSize);
                if (got == 0) break;
                if (lines.Commit(got)) return true;
            }
            return lines.Finish();
        }
    }
    // Closed first: loading opens the file anew.
    return TextMatchesPattern(LoadTextFile(path, 1), pattern, givenUp);
}

bool FileContainsText(const std::string& path, std::string_view key,
                      const std::function<bool()>& goOn, bool ignoreCase) {
    {
        UnsharedFile file(path);
        if (!MayExceedTextLimit(file.Size())) {
            StreamTextSearch search(key, ignoreCase);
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
    return LoadedTextContains(path, key, ignoreCase);
}

std::vector<FileSearchResult> SearchFiles(const std::vector<std::string>& listed,
                                          std::string_view key, const std::function<bool()>& goOn) {
    return SearchFiles(
        listed,
        [key](const std::string& path, const std::function<bool()>& fileGoOn) {
            return FileContainsText(path, key, fileGoOn);
        },
        goOn);
}

std::vector<FileSearchResult> SearchFiles(const std::vector<std::string>& listed,
                                          const FileTest& test, const std::function<bool()>& goOn) {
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
                const bool holdsKey = test(paths[i], workersGoOn);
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
            results[i].holdsKey = test(paths[i], {});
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
