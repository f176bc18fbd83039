#include "viewer/unshared_file.h"

#include "platform/failure.h"

#include <algorithm>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace velmora {

#if defined(_WIN32)

UnsharedFile::UnsharedFile(const std::string& path) {
    // Share mode 0: nobody else may have the file open, and nobody can open it while we read.
    handle_ = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder does not open as a file; the system calls that a denied access.
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            throw FileOpenFailure(path, OpenRefusal::kFolder);
        throw FileOpenFailureFor(path, static_cast<int>(error));
    }
    LARGE_INTEGER size{};
    if (GetFileType(handle_) != FILE_TYPE_DISK) {
        CloseHandle(handle_);
        throw FileOpenFailure(path, OpenRefusal::kNotRegular);
    }
    if (!GetFileSizeEx(handle_, &size)) {
        const DWORD error = GetLastError();
        CloseHandle(handle_);
        throw FileOpenFailureFor(path, static_cast<int>(error));
    }
    size_ = size.QuadPart;
}

UnsharedFile::~UnsharedFile() { CloseHandle(handle_); }

std::size_t UnsharedFile::Read(char* into, std::size_t count) {
    DWORD got = 0;
    if (!ReadFile(handle_, into, static_cast<DWORD>(count), &got, nullptr)) return 0;
    return got;
}

std::size_t UnsharedFile::ReadAt(char* into, std::size_t count, std::uint64_t offset) const {
    std::size_t total = 0;
    while (total < count) {
        OVERLAPPED at{};
        const std::uint64_t from = offset + total;
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle_, into + total, ask, &got, &at) || got == 0) break;
        total += got;
    }
    return total;
}

#else

UnsharedFile::UnsharedFile(const std::string& path) {
    // O_NONBLOCK keeps a FIFO from blocking the open; such a file is refused below anyway.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) throw FileOpenFailureFor(path, errno);
    const auto refuse = [this](const FileOpenFailure& failure) {
        ::close(fd_);
        throw failure;
    };
    struct stat st {};
    if (::fstat(fd_, &st) != 0) refuse(FileOpenFailureFor(path, errno));
    if (S_ISDIR(st.st_mode)) refuse(FileOpenFailure(path, OpenRefusal::kFolder));
    if (!S_ISREG(st.st_mode)) refuse(FileOpenFailure(path, OpenRefusal::kNotRegular));
    // Unshared: a file that another process holds locked cannot be opened, and ours keeps
    // cooperating writers out while we read. File systems without flock do not stop the read.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EAGAIN))
        refuse(FileOpenFailure(path, OpenRefusal::kLocked));
    size_ = st.st_size;
}

UnsharedFile::~UnsharedFile() { ::close(fd_); }

std::size_t UnsharedFile::Read(char* into, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(fd_, into, count);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return 0;
    }
}

std::size_t UnsharedFile::ReadAt(char* into, std::size_t count, std::uint64_t offset) const {
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = ::pread(fd_, into + total, count - total, static_cast<off_t>(offset + total));
        if (got > 0) {
            total += static_cast<std::size_t>(got);
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    return total;
}

#endif

}  // namespace velmora
