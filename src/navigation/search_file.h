#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/line_pattern.h"
#include "viewer/document_text.h"

namespace velmora {

// Whether the file holds `key` (code page 932 bytes) in the text that loading it into a viewer
// gives: read-only and unshared, line breaks made CR LF, NUL bytes dropped, on character
// boundaries. Reads no further than the piece that holds the first occurrence. Fails with
// "ﾌｧｲﾙ %s は開けません" naming `path` wherever loading the file into a viewer would fail.
// An empty key is never found. Before each piece it asks `goOn`, when given; a no ends the
// search at once with false, whatever the rest of the file holds.
// With `ignoreCase`, an occurrence is one whose characters match the key's with either case of
// each letter (case_fold).
bool FileContainsText(const std::string& path, std::string_view key,
                      const std::function<bool()>& goOn = {}, bool ignoreCase = false);

// Whether a document text holds `key`, as FileContainsText tells it of a file's text.
bool TextContainsKey(const DocumentText& text, std::string_view key, bool ignoreCase);

// Whether a line of the text that loading the file into a viewer gives matches the pattern,
// read piece by piece as FileContainsText reads; `givenUp` counts the lines whose matching
// the retry limits ended. Fails as FileContainsText does; a no from `goOn` ends it with false.
bool FileMatchesPattern(const std::string& path, const LinePattern& pattern, std::size_t& givenUp,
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

// The same with another test of each file: `test(path, goOn)` says whether the file is kept,
// failing as FileContainsText does; it runs on several threads at once.
using FileTest = std::function<bool(const std::string& path, const std::function<bool()>& goOn)>;
std::vector<FileSearchResult> SearchFiles(const std::vector<std::string>& paths,
                                          const FileTest& test, const std::function<bool()>& goOn);

}  // namespace velmora
