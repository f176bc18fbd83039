// A file's status on Windows: the handle's information, which names the file by its volume and
// its index there as an inode does.

#include <windows.h>

#include "platform/wide_names.h"
#include "viewer/file_status.h"

namespace velmora {

FileStatus StatusOf(const std::string& path) {
    FileStatus status;
    // Attributes only: that conflicts with no other program's sharing, not even an unshared
    // opening. Backup semantics let a folder open too.
    const HANDLE file = CreateFileW(wide::PathOf(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return status;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information);
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    if (!known) return status;
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        status.kind = FileStatus::Kind::kFolder;
    else if (type == FILE_TYPE_DISK)
        status.kind = FileStatus::Kind::kFile;
    else
        status.kind = FileStatus::Kind::kOther;
    status.size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    // FILETIME counts 100 ns steps.
    const std::uint64_t written =
        (std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
        information.ftLastWriteTime.dwLowDateTime;
    status.modified = static_cast<std::int64_t>(written) * 100;
    status.device = information.dwVolumeSerialNumber;
    status.inode = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    return status;
}

}  // namespace velmora
