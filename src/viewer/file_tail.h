#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// What a file that is followed holds beyond what was read of it.
struct FileTail {
    // The file is shorter than what was read, or its first bytes are no longer those read:
    // it was rotated or rewritten, and only a reading of the whole tells what it holds.
    bool rewritten = false;
    // The bytes after the end of the last reading, as document text: line breaks made CR LF as
    // at loading (also a CR LF whose CR ended the last reading), NUL bytes dropped.
    std::string text;
    // The file's size at this reading: where the next one goes on.
    std::uint64_t size = 0;
};

// The document text of bytes that a file gained, `before` being the file's bytes just before
// them (its last few, or all): line breaks made CR LF and NULs dropped, so that the text read
// before followed by this one is the text of all the bytes read at once.
std::string AppendedText(std::string bytes, std::string_view before);

// Reads what the file at `path` holds from `from` on, under the lock and the refusals of a
// load (FileOpenFailure with its cause). `head` is what the file's first bytes were at the
// last reading, as they were on disk. A file larger than the largest text fails as too large.
FileTail ReadFileTail(const std::string& path, std::string_view head, std::uint64_t from);

}  // namespace velmora
