#include "navigation/search_file.h"

#include "navigation/search_stream.h"
#include "platform/failure.h"
#include "viewer/text_file.h"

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
namespace {

// Small enough to stay in the cache between the read and the search.
constexpr std::size_t kPieceSize = 256u << 10;

// Loading makes at most two bytes of each stored byte, so up to this size the text always fits
// a viewer; a larger file is loaded whole, which also tells whether it fits.
bool MayExceedTextLimit(long long fileSize) { return 2 * fileSize > kMaxTextLength; }

bool LoadedTextContains(const std::string& path, std::string_view key) {
    return LoadTextFile(path).Find(key, 0, -1) >= 0;
}

}  // namespace

#if defined(_WIN32)

bool FileContainsText(const std::string& path, std::string_view key) {
    const auto fail = [&] { return Failure(CannotOpenFileMessage(path)); };
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw fail();
    struct Closer {
        HANDLE h;
        void Close() {
            if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
            h = INVALID_HANDLE_VALUE;
        }
        ~Closer() { Close(); }
    } closer{h};
    LARGE_INTEGER size{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) throw fail();
    if (MayExceedTextLimit(size.QuadPart)) {
        closer.Close();
        return LoadedTextContains(path, key);
    }
    StreamTextSearch search(key);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, search.Room(kPieceSize), static_cast<DWORD>(kPieceSize), &got, nullptr) ||
            got == 0)
            break;
        if (search.Commit(got)) return true;
    }
    return search.Finish();
}

#else

bool FileContainsText(const std::string& path, std::string_view key) {
    const auto fail = [&] { return Failure(CannotOpenFileMessage(path)); };
    // Opened exactly as a viewer opens a file, so the same files fail.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw fail();
    struct Closer {
        int fd;
        void Close() {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
        ~Closer() { Close(); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw fail();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EAGAIN))
        throw fail();
    if (MayExceedTextLimit(st.st_size)) {
        closer.Close();
        return LoadedTextContains(path, key);
    }
    StreamTextSearch search(key);
    for (;;) {
        const ssize_t got = ::read(fd, search.Room(kPieceSize), kPieceSize);
        if (got < 0 && errno == EINTR) continue;
        // A read error keeps what was read so far, as loading does.
        if (got <= 0) break;
        if (search.Commit(static_cast<std::size_t>(got))) return true;
    }
    return search.Finish();
}

#endif

}  // namespace velmora
