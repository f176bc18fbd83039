#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

// A file opened for reading only and shared with nobody, as every file the window reads is:
// on Windows with share mode 0; on Linux under a non-blocking exclusive flock, so a file that
// another process holds locked cannot be opened. Only regular files open: a folder, a FIFO or
// a device fails like a file that cannot be opened.
class UnsharedFile {
public:
    // Fails with a FileOpenFailure naming the path and why it does not open.
    explicit UnsharedFile(const std::string& path);
    ~UnsharedFile();
    UnsharedFile(const UnsharedFile&) = delete;
    UnsharedFile& operator=(const UnsharedFile&) = delete;

    // The size when the file was opened.
    long long Size() const { return size_; }
    // Reads up to `count` bytes; 0 at the end and after a read error, so what was read up to an
    // error is what the file gives.
    std::size_t Read(char* into, std::size_t count);
    // Reads up to `count` bytes at `offset` without moving the file position, fewer only at the
    // end or after a read error. Several threads may read at once.
    std::size_t ReadAt(char* into, std::size_t count, std::uint64_t offset) const;

private:
#if defined(_WIN32)
    void* handle_;
#else
    int fd_;
#endif
    long long size_ = 0;
};

}  // namespace velmora
