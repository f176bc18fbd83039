#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "viewer/strong_index.h"

namespace velmora {

// The first occurrence of the needle's bytes in [first, last), or nullptr.
const char* FindBytes(const char* first, const char* last, std::string_view needle);

// A byte offset into a document text. A byte count added to a position gives a position; the
// difference of two positions is a byte count, and lengths (of a text, a selection, a range)
// are counts too, plain numbers. Texts are below 2 GiB, so every position fits the signed
// 32-bit entries of the position table; arithmetic on positions is done in 64 bits.
using Position = StrongIndex<struct PositionTag>;
// A zero-based line index (lines are separated by CR LF).
using LineIndex = StrongIndex<struct LineTag>;
namespace index_literals {
// A line index written as a number: 3_line.
constexpr LineIndex operator""_line(unsigned long long line) { return LineIndex(static_cast<std::int64_t>(line)); }
// A byte position written as a number: 5_pos.
constexpr Position operator""_pos(unsigned long long p) { return Position(static_cast<std::int64_t>(p)); }
}  // namespace index_literals

// What a search answers when it finds nothing.
constexpr Position kNoPosition(-1);

// The largest text a viewer holds, in bytes: positions are signed 32-bit.
constexpr std::int64_t kMaxTextLength = 2147483647;

// An allocator that leaves the elements a vector grows by uninitialized. The line index of a
// large text is written by several threads at once: zeroing it first would take its page
// faults on one thread, which costs more than the writing.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The offsets of a text's line starts, ascending.
using LineStarts = std::vector<std::uint32_t, UninitializedAllocator<std::uint32_t>>;

// The parts' line starts one after another (after a 0 first when `withZero`), copied on one
// thread per part; the parts are emptied and their memory freed.
LineStarts JoinLineStarts(std::vector<LineStarts>& parts, bool withZero);

// A growable byte buffer from malloc, so that a loader can grow it with realloc (which remaps
// large blocks instead of copying them).
class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::string_view bytes);
    ByteBuffer(ByteBuffer&& other) noexcept { *this = std::move(other); }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }
    std::string_view View() const { return {data_.get(), size_}; }
    const char* Data() const { return data_.get(); }
    // Null until the first Reserve.
    char* MutableData() { return data_.get(); }
    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }
    // Grows or shrinks the allocation; keeps the first min(size, capacity) bytes.
    void Reserve(std::size_t capacity);
    // At most the capacity.
    void SetSize(std::size_t size) { size_ = size; }
    void ShrinkToFit() { Reserve(size_); }

private:
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The bytes a document holds, never changed once taken: a loader's buffer, or a string taken
// over whole, so that a text handed in by the program costs no second copy. Copies share the
// bytes, which live as long as the last of them: a command that reads a text while messages are
// dispatched keeps it readable even if the viewer is given another text meanwhile.
class DocumentBytes {
public:
    DocumentBytes() = default;
    explicit DocumentBytes(ByteBuffer bytes) : storage_(std::make_shared<Storage>(std::move(bytes))) { Look(); }
    explicit DocumentBytes(std::string&& bytes) : storage_(std::make_shared<Storage>(std::move(bytes))) { Look(); }
    DocumentBytes(const DocumentBytes&) = default;
    DocumentBytes& operator=(const DocumentBytes&) = default;
    // What is moved from is left empty.
    DocumentBytes(DocumentBytes&& other) noexcept
        : storage_(std::move(other.storage_)), view_(std::exchange(other.view_, {})) {}
    DocumentBytes& operator=(DocumentBytes&& other) noexcept {
        DocumentBytes taken(std::move(other));
        storage_.swap(taken.storage_);
        std::swap(view_, taken.view_);
        return *this;
    }
    std::string_view View() const { return view_; }
    // Adds bytes after the view. The bytes already there never move while another copy views
    // them: the new ones go into the room behind them, or the whole moves into a larger buffer
    // of its own. The room grows by half each time, so a growing text costs no copy per append.
    void Append(std::string_view more);

private:
    using Storage = std::variant<ByteBuffer, std::string>;

    void Look() {
        if (const auto* buffer = std::get_if<ByteBuffer>(storage_.get()))
            view_ = buffer->View();
        else
            view_ = std::get<std::string>(*storage_);
    }

    std::shared_ptr<Storage> storage_;
    std::string_view view_;
};

// The whole content of a viewer: code page 932 bytes, no NUL, lines separated by CR LF, plus
// the offset of every line start, built once per text.
class DocumentText {
public:
    DocumentText() : lineStarts_{0} {}
    explicit DocumentText(std::string_view bytes);
    explicit DocumentText(DocumentBytes bytes);
    // A text whose line starts its loader already found (0 first, one after every CR LF).
    DocumentText(ByteBuffer bytes, LineStarts lineStarts);

    std::string_view Bytes() const { return bytes_.View(); }
    // The same bytes, shared: they stay readable after this text is replaced or destroyed.
    DocumentBytes SharedBytes() const { return bytes_; }
    // Adds bytes at the end: code page 932, CR LF breaks, no NUL, not beginning with the LF of
    // a CR that the text ends with. Positions and lines up to the old end stay as they were.
    void Append(std::string_view more);

    // The number of bytes.
    std::int64_t Length() const { return static_cast<std::int64_t>(Bytes().size()); }
    // The position just past the last byte.
    Position End() const { return Position(Length()); }
    std::uint8_t At(Position p) const {
        return static_cast<std::uint8_t>(Bytes()[static_cast<std::size_t>(p.get())]);
    }

    // The number of lines, which is also the index just past the last line.
    LineIndex LineCount() const { return LineIndex(static_cast<std::int64_t>(lineStarts_.size())); }
    Position LineStart(LineIndex line) const { return Position(lineStarts_[static_cast<std::size_t>(line.get())]); }
    // The end of the line's own bytes, before its CR LF (or the text's end).
    Position LineEnd(LineIndex line) const {
        const auto next = static_cast<std::size_t>(line.get() + 1);
        return next < lineStarts_.size() ? Position(lineStarts_[next]) - 2 : End();
    }
    LineIndex LineOf(Position p) const;

    // The first occurrence of `pattern` that lies wholly within [start, start + length), the
    // range cut at the text's end, and that begins and ends on character boundaries;
    // kNoPosition when there is none, for an empty pattern, and for a start beyond the end. A
    // negative length means "to the end".
    Position Find(std::string_view pattern, Position start, std::int64_t length) const;

    // Whether a character begins at p (the text's end counts as one). Boundaries are known from
    // any line start, since CR and LF are never the second byte of a character.
    bool IsCharBoundary(Position p) const;

    // The bytes of [start, start + length), cut at the text's end; never copies the text.
    std::string_view Slice(Position start, std::int64_t length) const;

private:
    void IndexLines();
    bool StartsAndEndsOnBoundaries(Position hit, std::int64_t length) const;

    DocumentBytes bytes_;
    LineStarts lineStarts_;
    // Where the last boundary walk ended: searches move forward through long lines, and each
    // walk can go on from here instead of from the line start.
    mutable Position walkedTo_;
    // The line that LineOf found last.
    mutable std::size_t lastLine_ = 0;
};

}  // namespace velmora
