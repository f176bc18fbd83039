// A file's status on POSIX: stat.

#include <sys/stat.h>

#include "viewer/file_status.h"

namespace velmora {

// Fills the status from one stat call; when that fails the default goes back, so two failed looks
// compare equal.
FileStatus StatusOf(const std::string& path) {
    FileStatus status;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return status;
    // Widened before multiplying: 5 s and 20 ns give 5000000020, too large for 32 bits.
    status.modified =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (S_ISREG(st.st_mode))
        status.kind = FileStatus::Kind::kFile;
    else if (S_ISDIR(st.st_mode))
        status.kind = FileStatus::Kind::kFolder;
    else
        status.kind = FileStatus::Kind::kOther;
    status.size = static_cast<std::uint64_t>(st.st_size);
    // Inode numbers can repeat across devices, so both are kept.
    status.device = static_cast<std::uint64_t>(st.st_dev);
    status.inode = static_cast<std::uint64_t>(st.st_ino);
    return status;
}

}  // namespace velmora
