#include "viewer/text_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/failure.h"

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

constexpr std::size_t kPieceSize = 4u << 20;

void EnsureRoom(ByteBuffer& out, std::size_t extra) {
    const std::size_t need = out.Size() + extra;
    if (need <= out.Capacity()) return;
    out.Reserve(std::max(need, out.Capacity() + out.Capacity() / 4));
}

}  // namespace

void LineBreakNormalizer::FeedByte(char c, char*& dst) {
    // A NUL is dropped as if the file did not hold it: CR NUL LF is one line break.
    if (c == '\0') return;
    if (pendingCr_) {
        pendingCr_ = false;
        *dst++ = '\n';
        LineStartsAt(static_cast<std::size_t>(dst - base_));
        if (c == '\n') return;
    }
    switch (c) {
        case '\r':
            *dst++ = '\r';
            pendingCr_ = true;
            return;
        case '\n':
            *dst++ = '\r';
            *dst++ = '\n';
            LineStartsAt(static_cast<std::size_t>(dst - base_));
            return;
        default:
            *dst++ = c;
    }
}

void LineBreakNormalizer::Feed(std::string_view piece, ByteBuffer& out) {
    // Worst case every byte is a lone break and doubles.
    EnsureRoom(out, piece.size() * 2 + 2);
    base_ = out.MutableData();
    char* dst = out.MutableData() + out.Size();
    const char* p = piece.data();
    const char* end = p + piece.size();
#if defined(__SSE2__)
    // Most of a text needs no change: a block whose only breaks are CR LF pairs and that holds
    // no NUL is copied as it stands.
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto cr = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r'))));
        const auto lf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))));
        const auto nul = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
        const bool lfFirst = (lf & 1u) != 0;
        const unsigned pairedLf = ((cr << 1) & 0xFFFFu) | (pendingCr_ && lfFirst ? 1u : 0u);
        if (nul != 0 || lf != pairedLf) {
            for (const char* blockEnd = p + 16; p < blockEnd; ++p) FeedByte(*p, dst);
            continue;
        }
        if (pendingCr_ && !lfFirst) {
            *dst++ = '\n';
            LineStartsAt(static_cast<std::size_t>(dst - base_));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), block);
        for (unsigned bits = lf; bits != 0; bits &= bits - 1)
            LineStartsAt(static_cast<std::size_t>(dst - base_) + static_cast<std::size_t>(__builtin_ctz(bits)) + 1);
        p += 16;
        dst += 16;
        pendingCr_ = (cr >> 15) != 0;
    }
#endif
    for (; p < end; ++p) FeedByte(*p, dst);
    out.SetSize(static_cast<std::size_t>(dst - out.MutableData()));
}

bool LineBreakNormalizer::TakeAsItStands(std::string_view piece, std::size_t at) {
    if (pendingCr_ || piece.empty() || piece.back() == '\r') return false;
    const std::size_t linesBefore = lineStarts_.size();
    const auto refuse = [&] {
        lineStarts_.resize(linesBefore);
        return false;
    };
    const char* p = piece.data();
    const char* end = p + piece.size();
    bool previousWasCr = false;
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto cr = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r'))));
        const auto lf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))));
        const auto nul = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
        if (nul != 0 || lf != (((cr << 1) & 0xFFFFu) | (previousWasCr ? 1u : 0u))) return refuse();
        const std::size_t blockAt = at + static_cast<std::size_t>(p - piece.data());
        for (unsigned bits = lf; bits != 0; bits &= bits - 1)
            LineStartsAt(blockAt + static_cast<std::size_t>(__builtin_ctz(bits)) + 1);
        previousWasCr = (cr >> 15) != 0;
    }
#endif
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '\0' || (c == '\n') != previousWasCr) return refuse();
        if (c == '\n') LineStartsAt(at + static_cast<std::size_t>(p - piece.data()) + 1);
        previousWasCr = c == '\r';
    }
    return true;
}

void LineBreakNormalizer::Finish(ByteBuffer& out) {
    if (!pendingCr_) return;
    EnsureRoom(out, 1);
    out.MutableData()[out.Size()] = '\n';
    out.SetSize(out.Size() + 1);
    LineStartsAt(out.Size());
    pendingCr_ = false;
}

std::string NormalizeLineBreaks(std::string_view bytes) {
    ByteBuffer out;
    LineBreakNormalizer normalizer;
    normalizer.Feed(bytes, out);
    normalizer.Finish(out);
    return std::string(out.View());
}

#if defined(_WIN32)

DocumentText LoadTextFile(const std::string& path) {
    const auto fail = [&] { return Failure(CannotOpenFileMessage(path)); };
    // Share mode 0: nobody else may have the file open, and nobody can open it while we read.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw fail();
    struct Closer {
        HANDLE h;
        ~Closer() { CloseHandle(h); }
    } closer{h};
    LARGE_INTEGER size{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) throw fail();
    ByteBuffer out;
    out.Reserve(static_cast<std::size_t>(std::min<long long>(size.QuadPart, kMaxTextLength)) + 64);
    LineBreakNormalizer normalizer;
    std::string piece(kPieceSize, '\0');
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr) || got == 0) break;
        normalizer.Feed(std::string_view(piece.data(), got), out);
        if (out.Size() > static_cast<std::size_t>(kMaxTextLength)) throw fail();
    }
    normalizer.Finish(out);
    if (out.Size() > static_cast<std::size_t>(kMaxTextLength)) throw fail();
    out.ShrinkToFit();
    return DocumentText(std::move(out), normalizer.TakeLineStarts());
}

#else

DocumentText LoadTextFile(const std::string& path) {
    const auto fail = [&] { return Failure(CannotOpenFileMessage(path)); };
    // O_NONBLOCK keeps a FIFO from blocking the open; such a file is refused below anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw fail();
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw fail();
    // Unshared: a file that another process holds locked cannot be opened, and ours keeps
    // cooperating writers out while we read. File systems without flock do not stop the load.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EAGAIN)) throw fail();

    ByteBuffer out;
    // Pages of the reservation that are never written cost no memory.
    const auto fileSize = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    out.Reserve(std::min(fileSize, static_cast<std::size_t>(kMaxTextLength)) + fileSize / 32 + 64);
    LineBreakNormalizer normalizer;
    // Texts average well over 32 bytes a line; reserving spares the index its regrowth copies.
    normalizer.ReserveLines(fileSize / 32 + 16);
    std::string piece;
    for (;;) {
        // Read straight to the end of the text; only a piece that needs changing is copied out
        // and fed through the normalizer.
        EnsureRoom(out, kPieceSize * 2 + 2);
        char* at = out.MutableData() + out.Size();
        const ssize_t got = ::read(fd, at, kPieceSize);
        if (got < 0 && errno == EINTR) continue;
        // A read error keeps what was read so far.
        if (got <= 0) break;
        const std::string_view read(at, static_cast<std::size_t>(got));
        if (normalizer.TakeAsItStands(read, out.Size())) {
            out.SetSize(out.Size() + read.size());
        } else {
            piece.assign(read);
            normalizer.Feed(piece, out);
        }
        if (out.Size() > static_cast<std::size_t>(kMaxTextLength)) throw fail();
    }
    normalizer.Finish(out);
    if (out.Size() > static_cast<std::size_t>(kMaxTextLength)) throw fail();
    out.ShrinkToFit();
    return DocumentText(std::move(out), normalizer.TakeLineStarts());
}

#endif

}  // namespace velmora
