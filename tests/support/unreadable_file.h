#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
inline constexpr UnreadableWay kUnreadableWays[] = {
    UnreadableWay::Locked, UnreadableWay::NoPermission, UnreadableWay::Vanished,
    UnreadableWay::Folder};
// Every way, for the one opener that all readers share.
inline constexpr UnreadableWay kEveryUnreadableWay[] = {
    UnreadableWay::Locked, UnreadableWay::NoPermission, UnreadableWay::Vanished,
    UnreadableWay::Folder, UnreadableWay::Fifo, UnreadableWay::Device};

// Names the cases of a table over kUnreadableWays.
struct UnreadableWayName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        return NameOf(info.param);
    }
};

// Why this way cannot be made here, or nullopt when it can: root reads every file whatever
// its permissions say.
inline std::optional<std::string> WhyUnavailable(UnreadableWay way) {
    if (way == UnreadableWay::NoPermission && ::geteuid() == 0)
        return "running as root, which reads a file without read permission";
    return std::nullopt;
}

// Makes an existing file unreadable for as long as it lives: another holder locks it, its read
// permission is taken away, it is deleted, or a folder, a FIFO or a link to /dev/null of its
// name takes its place.
class UnreadableFile {
public:
    UnreadableFile(UnreadableWay way, const std::string& path) {
        switch (way) {
            case UnreadableWay::Locked:
                lockHolder_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                if (lockHolder_ >= 0) ::flock(lockHolder_, LOCK_EX | LOCK_NB);
                break;
            case UnreadableWay::NoPermission:
                ::chmod(path.c_str(), 0);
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
                ::mkfifo(path.c_str(), 0644);
                break;
            case UnreadableWay::Device:
                std::filesystem::remove(path);
                std::filesystem::create_symlink("/dev/null", path);
                break;
        }
    }
    ~UnreadableFile() {
        if (lockHolder_ >= 0) ::close(lockHolder_);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

private:
    int lockHolder_ = -1;
};

}  // namespace velmora::testing
