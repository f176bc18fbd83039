/*
 * Holds a file from construction to destruction; a failed open or lock throws nothing and only
 * leaves Holds false, so a test must ask.
 */
#include "support/unreadable_file.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/wide_names.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace velmora::testing {

#if defined(_WIN32)

LockedFile::LockedFile(const std::string& path)
    : handle_(CreateFileW(wide::PathOf(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {}

LockedFile::~LockedFile() {
    if (Holds()) CloseHandle(handle_);
}

bool LockedFile::Holds() const { return handle_ != INVALID_HANDLE_VALUE; }

#else

LockedFile::LockedFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the test.
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

LockedFile::~LockedFile() {
    // No explicit unlock: closing the descriptor releases the flock.
    if (fd_ >= 0) ::close(fd_);
}

bool LockedFile::Holds() const { return fd_ >= 0; }

#endif

}  // namespace velmora::testing
