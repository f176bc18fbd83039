#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// What a path names on disk now, as far as telling a change goes. Two statuses of the same
// file are equal until it is written, grown, cut, touched or replaced.
struct FileStatus {
    enum class Kind { kMissing, kFile, kFolder, kOther };
    Kind kind = Kind::kMissing;
    std::uint64_t size = 0;
    // The time of the last change of the file's bytes, in nanoseconds.
    std::int64_t modified = 0;
    // Which file the path names: a file replaced by a rename is another one, even with the same
    // size and time.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileStatus&) const = default;
};

// Follows symbolic links, as opening the path does. A path that cannot be looked at (a folder
// on its way not readable) counts as missing.
FileStatus StatusOf(const std::string& path);

}  // namespace velmora
