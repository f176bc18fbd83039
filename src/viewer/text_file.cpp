#include "viewer/text_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "platform/failure.h"
#include "viewer/byte_blocks.h"
#include "viewer/parallel_load.h"
#include "viewer/unshared_file.h"
#include "viewer/worker_threads.h"

namespace velmora {
namespace {

constexpr std::size_t kPieceSize = 4u << 20;
// A thread of its own pays off for this much of a file; a small file is read by the calling
// thread alone.
constexpr unsigned long long kMinRangeSize = 16u << 20;
constexpr unsigned kMaxLoadThreads = 16;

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
        LineStartsAt(OffsetOf(dst));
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
            LineStartsAt(OffsetOf(dst));
            return;
        default:
            *dst++ = c;
    }
}

char* LineBreakNormalizer::ExpandLfs(const char* block, unsigned lfBits, char* dst) {
    const char* from = block;
    for (; lfBits != 0; lfBits &= lfBits - 1) {
        const char* const lf = block + blocks::LowestBit(lfBits);
        std::memcpy(dst, from, static_cast<std::size_t>(lf - from));
        dst += lf - from;
        *dst++ = '\r';
        *dst++ = '\n';
        LineStartsAt(OffsetOf(dst));
        from = lf + 1;
    }
    const auto rest = static_cast<std::size_t>(block + blocks::kSize - from);
    std::memcpy(dst, from, rest);
    return dst + rest;
}

char* LineBreakNormalizer::ExpandLfsAhead(const char* block, unsigned lfBits, char* dst) {
    // Each stretch up to the next LF is moved as a whole block: what a move writes beyond the
    // stretch is written over by the next one, or lies in the room past the output.
    const char* from = block;
    for (; lfBits != 0; lfBits &= lfBits - 1) {
        const char* const lf = block + blocks::LowestBit(lfBits);
        std::memcpy(dst, from, blocks::kSize);
        dst += lf - from;
        *dst++ = '\r';
        from = lf;
        LineStartsAt(OffsetOf(dst) + 1);
    }
    std::memcpy(dst, from, blocks::kSize);
    return dst + (block + blocks::kSize - from);
}

void LineBreakNormalizer::WriteLineStartsTo(std::uint32_t* first, std::uint32_t* last) {
    into_ = first;
    intoEnd_ = last;
    fit_ = true;
    for (std::uint32_t start : lineStarts_) LineStartsAt(start);
    LineStarts().swap(lineStarts_);
}

void LineBreakNormalizer::Feed(std::string_view piece, ByteBuffer& out) {
    // Worst case every byte is a lone break and doubles.
    EnsureRoom(out, piece.size() * 2 + 2);
    char* const end = FeedTo(piece, out.MutableData() + out.Size(), out.Size());
    out.SetSize(static_cast<std::size_t>(end - out.MutableData()));
}

char* LineBreakNormalizer::FeedTo(std::string_view piece, char* dst, std::size_t at) {
    feedStart_ = dst;
    feedAt_ = at;
    const char* p = piece.data();
    const char* end = p + piece.size();
    // Most of a text needs no change: a block whose only breaks are CR LF pairs and that holds
    // no NUL is copied as it stands.
    while (end - p >= static_cast<std::ptrdiff_t>(blocks::kSize)) {
        const blocks::BreakBits bits = blocks::BreakBitsOf(p);
        const bool lfFirst = (bits.lf & 1u) != 0;
        if (!blocks::OnlyCrLfPairs(bits, pendingCr_ && lfFirst)) {
            if (bits.cr == 0 && bits.nul == 0 && !pendingCr_) {
                // Lone LFs only, as in every block of a text with LF breaks that holds one. Two
                // blocks ahead are still the piece's: the moves of whole blocks stay in it and
                // in the room for its output.
                dst = end - p >= static_cast<std::ptrdiff_t>(3 * blocks::kSize)
                          ? ExpandLfsAhead(p, bits.lf, dst)
                          : ExpandLfs(p, bits.lf, dst);
                p += blocks::kSize;
                continue;
            }
            for (const char* blockEnd = p + blocks::kSize; p < blockEnd; ++p) FeedByte(*p, dst);
            continue;
        }
        if (pendingCr_ && !lfFirst) {
            *dst++ = '\n';
            LineStartsAt(OffsetOf(dst));
        }
        std::memcpy(dst, p, blocks::kSize);
        for (unsigned lf = bits.lf; lf != 0; lf &= lf - 1) LineStartsAt(OffsetOf(dst) + blocks::LowestBit(lf) + 1);
        p += blocks::kSize;
        dst += blocks::kSize;
        pendingCr_ = (bits.cr >> (blocks::kSize - 1)) != 0;
    }
    for (; p < end; ++p) FeedByte(*p, dst);
    return dst;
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
    for (; end - p >= static_cast<std::ptrdiff_t>(blocks::kSize); p += blocks::kSize) {
        const blocks::BreakBits bits = blocks::BreakBitsOf(p);
        if (!blocks::OnlyCrLfPairs(bits, previousWasCr)) return refuse();
        const std::size_t blockAt = at + static_cast<std::size_t>(p - piece.data());
        for (unsigned lf = bits.lf; lf != 0; lf &= lf - 1) LineStartsAt(blockAt + blocks::LowestBit(lf) + 1);
        previousWasCr = (bits.cr >> (blocks::kSize - 1)) != 0;
    }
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

namespace {

// A file whose size is unknown (0, as files of /proc give) or beyond the limit is read as a
// stream: it fails as soon as the text outgrows the limit.
DocumentText StreamTextFile(UnsharedFile& file, const std::string& path, std::uint64_t& read) {
    // A file larger than the largest text could only fit by holding NUL bytes by the gigabyte
    // (a sparse file); reading it through to find out would hold the window for seconds.
    if (file.Size() > kMaxTextLength) throw FileOpenFailure(path, OpenRefusal::kTooLarge);
    return StreamText(
        [&](char* into, std::size_t count) {
            const std::size_t got = file.Read(into, count);
            read += got;
            return got;
        },
        static_cast<std::size_t>(std::max(file.Size(), 0LL)), path);
}

}  // namespace

DocumentText StreamText(const PieceReader& read, std::size_t sizeHint, const std::string& path) {
    const auto fail = [&] { return FileOpenFailure(path, OpenRefusal::kTooLarge); };
    ByteBuffer out;
    // Pages of the reservation that are never written cost no memory.
    const std::size_t hint = std::min(sizeHint, static_cast<std::size_t>(kMaxTextLength));
    out.Reserve(hint + hint / 32 + 2 * kPieceSize + 64);
    LineBreakNormalizer normalizer;
    // Texts average well over 32 bytes a line; reserving spares the index its regrowth copies.
    normalizer.ReserveLines(hint / 32 + 16);
    std::string piece;
    for (;;) {
        // Read straight to the end of the text; only a piece that needs changing is copied out
        // and fed through the normalizer.
        EnsureRoom(out, kPieceSize * 2 + 2);
        char* at = out.MutableData() + out.Size();
        const std::size_t got = read(at, kPieceSize);
        if (got == 0) break;
        const std::string_view bytes(at, got);
        if (normalizer.TakeAsItStands(bytes, out.Size())) {
            out.SetSize(out.Size() + bytes.size());
        } else {
            piece.assign(bytes);
            normalizer.Feed(piece, out);
        }
        if (out.Size() > static_cast<std::size_t>(kMaxTextLength)) throw fail();
    }
    normalizer.Finish(out);
    if (out.Size() > static_cast<std::size_t>(kMaxTextLength)) throw fail();
    out.ShrinkToFit();
    return DocumentText(std::move(out), normalizer.TakeLineStarts());
}

unsigned LoadThreadsFor(long long fileSize) {
    const auto hardware = std::max(1u, std::thread::hardware_concurrency());
    const auto ranges = static_cast<unsigned long long>(std::max(fileSize, 0LL)) / kMinRangeSize + 1;
    return static_cast<unsigned>(std::min<unsigned long long>(ranges, std::min(hardware, kMaxLoadThreads)));
}

FileOpenFailure FileUnreadFailure(const std::string& path) {
    return FileOpenFailure(path, OpenRefusal::kSystem, std::generic_category().message(EIO));
}

DocumentText LoadTextFile(const std::string& path, unsigned threads, const LoadProgress& progress,
                          std::string* head, std::uint64_t* size) {
    try {
        UnsharedFile file(path);
        if (head) {
            head->resize(kLoadedHeadBytes);
            head->resize(file.ReadAt(head->data(), head->size(), 0));
        }
        std::uint64_t read = 0;
        if (file.Size() <= 0 || file.Size() > kMaxTextLength) {
            DocumentText text = StreamTextFile(file, path, read);
            if (size) *size = read;
            return text;
        }
        const auto fileSize = static_cast<std::uint64_t>(file.Size());
        if (size) *size = fileSize;
        if (threads == 0) threads = LoadThreadsFor(file.Size());
        return ReadTextInRanges(
            path, fileSize,
            [&](char* into, std::size_t count, std::uint64_t offset) {
                return file.ReadAt(into, count, offset);
            },
            EvenCuts(fileSize, threads), progress);
    } catch (const std::bad_alloc&) {
        throw FileOpenFailure(path, OpenRefusal::kNoMemory);
    }
}

namespace {

ByteBuffer ReadWholeFile(const std::string& path, std::size_t room, const LoadProgress& progress) {
    UnsharedFile file(path);
    const auto tooLarge = [&] { return FileOpenFailure(path, OpenRefusal::kTooLarge); };
    if (file.Size() > kMaxTextLength) throw tooLarge();
    ByteBuffer bytes;
    if (file.Size() <= 0) {
        // A file whose size is unknown (0, as files of /proc give) is read up to its end.
        for (;;) {
            EnsureRoom(bytes, kPieceSize + room);
            const std::size_t got = file.Read(bytes.MutableData() + bytes.Size(), kPieceSize);
            if (got == 0) return bytes;
            bytes.SetSize(bytes.Size() + got);
            if (bytes.Size() > static_cast<std::size_t>(kMaxTextLength)) throw tooLarge();
            if (progress) progress(bytes.Size(), 0);
        }
    }
    // As a load does: up to the size the file had when it was opened, in ranges by threads of
    // their own, pieces at a time; a file that shrank while it was read gives nothing.
    const auto size = static_cast<std::size_t>(file.Size());
    bytes.Reserve(size + room);
    const std::vector<std::uint64_t> cuts = EvenCuts(size, LoadThreadsFor(file.Size()));
    std::atomic<std::uint64_t> done = 0;
    WorkerThreads workers(static_cast<unsigned>(cuts.size() + 1));
    workers.Run(
        cuts.size() + 1,
        [&](std::size_t i) {
            const std::uint64_t begin = i == 0 ? 0 : cuts[i - 1];
            const std::uint64_t end = i == cuts.size() ? size : cuts[i];
            for (std::uint64_t at = begin; at < end && !workers.Stopped(); at += kPieceSize) {
                const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, end - at));
                if (file.ReadAt(bytes.MutableData() + at, count, at) != count)
                    throw FileUnreadFailure(path);
                done += count;
            }
        },
        [&] {
            if (progress) progress(done.load(), size);
        });
    bytes.SetSize(size);
    return bytes;
}

}  // namespace

ByteBuffer ReadFileBytes(const std::string& path, std::size_t room, const LoadProgress& progress) {
    try {
        return ReadWholeFile(path, room, progress);
    } catch (const std::bad_alloc&) {
        throw FileOpenFailure(path, OpenRefusal::kNoMemory);
    }
}

}  // namespace velmora
