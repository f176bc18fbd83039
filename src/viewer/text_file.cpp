#include "viewer/text_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/failure.h"
#include "viewer/unshared_file.h"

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

DocumentText LoadTextFile(const std::string& path) {
    UnsharedFile file(path);
    const auto fail = [&] { return Failure(CannotOpenFileMessage(path)); };
    // A file larger than the largest text could only fit by holding NUL bytes by the gigabyte
    // (a sparse file); reading it through to find out would hold the window for seconds.
    if (file.Size() > kMaxTextLength) throw fail();
    ByteBuffer out;
    // Pages of the reservation that are never written cost no memory.
    const auto fileSize = static_cast<std::size_t>(std::max(file.Size(), 0LL));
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
        const std::size_t got = file.Read(at, kPieceSize);
        if (got == 0) break;
        const std::string_view read(at, got);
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

}  // namespace velmora
