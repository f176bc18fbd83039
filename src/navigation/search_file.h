#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Whether the file holds `key` (code page 932 bytes) in the text that loading it into a viewer
// gives: read-only and unshared, line breaks made CR LF, NUL bytes dropped, on character
// boundaries. Reads no further than the piece that holds the first occurrence. Fails with
// "ﾌｧｲﾙ %s は開けません" naming `path` wherever loading the file into a viewer would fail.
// An empty key is never found. Before each piece it asks `goOn`, when given; a no ends the
// search at once with false, whatever the rest of the file holds.
bool FileContainsText(const std::string& path, std::string_view key,
                      const std::function<bool()>& goOn = {});

// What FileContainsText gave for one file: whether it holds the key, or how it failed; nothing
// when the search was ended before it was done with the file.
struct FileSearchResult {
    bool done = false;
    bool holdsKey = false;
    std::exception_ptr failure;
};

// FileContainsText for each of the paths, read on several threads at once (at most one per
// core); result i belongs to path i, and a path listed more than once is read once for all
// its entries. `goOn` is asked on the calling thread only: before the
// first file, then about every 50 ms; a no ends the search, and the files not yet done are left
// so. A file that fails is tried again on its own afterwards, since it may have failed only
// because another of the threads had it open.
std::vector<FileSearchResult> SearchFiles(const std::vector<std::string>& paths, std::string_view key,
                                          const std::function<bool()>& goOn);

}  // namespace velmora
