#pragma once

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace velmora::testing {

// The ways in which a file that a list already shows can no longer be read.
enum class UnreadableWay { Locked, NoPermission, Vanished, Folder, Fifo, Device };

inline const char* NameOf(UnreadableWay way) {
    switch (way) {
        case UnreadableWay::Locked:
            return "Locked";
        case UnreadableWay::NoPermission:
            return "NoPermission";
        case UnreadableWay::Vanished:
            return "Vanished";
        case UnreadableWay::Folder:
            return "Folder";
        case UnreadableWay::Fifo:
            return "Fifo";
        case UnreadableWay::Device:
            return "Device";
    }
    return "";
}

inline void PrintTo(UnreadableWay way, std::ostream* os) { *os << NameOf(way); }

// The second line of the box that refuses a file made unreadable this way.
inline const char* CauseOf(UnreadableWay way) {
    switch (way) {
        case UnreadableWay::Locked:
            return "他のプログラムが使用中です";
        case UnreadableWay::NoPermission:
            return "読み取りの権限がありません";
        case UnreadableWay::Vanished:
            return "見つかりません";
        case UnreadableWay::Folder:
            return "フォルダです";
        case UnreadableWay::Fifo:
        case UnreadableWay::Device:
            return "通常のファイルではありません";
    }
    return "";
}

// The ways each reader of files is checked against.
inline constexpr UnreadableWay kUnreadableWays[] = {UnreadableWay::Locked,
                                                    UnreadableWay::NoPermission,
                                                    UnreadableWay::Vanished, UnreadableWay::Folder};
// Every way, for the one opener that all readers share.
inline constexpr UnreadableWay kEveryUnreadableWay[] = {
    UnreadableWay::Locked, UnreadableWay::NoPermission, UnreadableWay::Vanished,
    UnreadableWay::Folder, UnreadableWay::Fifo,         UnreadableWay::Device};

// Names the cases of a table over kUnreadableWays.
struct UnreadableWayName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        return NameOf(info.param);
    }
};

// Holds a file open as another program would, so that the viewer must refuse it as in use:
// under an exclusive flock on POSIX, through a handle that shares nothing on Windows.
class LockedFile {
  public:
    explicit LockedFile(const std::string& path);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool Holds() const;

  private:
#if defined(_WIN32)
    void* handle_;  // a HANDLE; <windows.h> stays out of the tests, its macros rename their names
#else
    int fd_ = -1;
#endif
};

// Why this way cannot be made here, or nullopt when it can: root reads every file whatever
// its permissions say; Windows has neither FIFOs nor devices in a folder, and a file's read
// permission is an access list there, not a mode bit of the file (wine does not enforce those
// lists on the POSIX files it shows).
inline std::optional<std::string> WhyUnavailable(UnreadableWay way) {
#if defined(_WIN32)
    switch (way) {
        case UnreadableWay::NoPermission:
            return "a file's read permission is its access list on Windows, which wine ignores";
        case UnreadableWay::Fifo:
            return "Windows has no FIFOs in a folder";
        case UnreadableWay::Device:
            return "Windows has no device files in a folder";
        default:
            return std::nullopt;
    }
#else
    if (way == UnreadableWay::NoPermission && ::geteuid() == 0)
        return "running as root, which reads a file without read permission";
    return std::nullopt;
#endif
}

// `why` on Windows, where the case cannot be made; nullopt on POSIX, where it can.
inline std::optional<std::string> UnavailableOnWindows(const char* why) {
#if defined(_WIN32)
    return why;
#else
    (void)why;
    return std::nullopt;
#endif
}

// Why symbolic links cannot be made here, or nullopt when they can: on Windows making one
// needs a privilege that a user does not have by default.
inline std::optional<std::string> WhySymlinksUnavailable() {
    return UnavailableOnWindows("making a symbolic link needs a privilege on Windows");
}

// Why a folder that the browser shows cannot vanish here: Windows refuses to remove a folder
// that is a process's current directory, and the browser's folder is.
inline std::optional<std::string> WhyTheShownFolderCannotVanish() {
    return UnavailableOnWindows("Windows does not remove the current directory of a process");
}

// Why folders cannot stand for drives here: a drive is a mount point on POSIX, which any
// folder of a test is as far as the drive list can tell; on Windows it is a drive letter.
inline std::optional<std::string> WhyFoldersCannotBeDrives() {
    return UnavailableOnWindows("a drive is a drive letter on Windows");
}

#if !defined(_WIN32)
// A FIFO of this path; false when the system has none. Windows has no FIFOs in a folder.
inline bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }
#else
inline bool MakeFifo(const std::string&) { return false; }
#endif

// Makes an existing file unreadable for as long as it lives: another holder locks it, its read
// permission is taken away, it is deleted, or a folder, a FIFO or a link to /dev/null of its
// name takes its place.
class UnreadableFile {
  public:
    UnreadableFile(UnreadableWay way, const std::string& path) {
        switch (way) {
            case UnreadableWay::Locked:
                lock_.emplace(path);
                break;
            case UnreadableWay::NoPermission:
                std::filesystem::permissions(path, std::filesystem::perms::none);
                break;
            case UnreadableWay::Vanished:
                std::filesystem::remove(path);
                break;
            case UnreadableWay::Folder:
                std::filesystem::remove(path);
                std::filesystem::create_directory(path);
                break;
            case UnreadableWay::Fifo:
                std::filesystem::remove(path);
                MakeFifo(path);
                break;
            case UnreadableWay::Device:
                std::filesystem::remove(path);
                std::filesystem::create_symlink("/dev/null", path);
                break;
        }
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

  private:
    std::optional<LockedFile> lock_;
};

}  // namespace velmora::testing
