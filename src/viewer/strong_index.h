#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>

namespace velmora {

// An index in one of the document's coordinate systems (a byte position, a line, a character
// of a line, a row of a line, a character of the whole text), kept apart from the others and
// from plain numbers by its type, so that a line cannot be passed where a character is meant.
// Indexes are ordered; a count added to an index gives an index, and the difference of two
// indexes is a count. A wrapper of one 64-bit number, copied and compared as that number is.
template <class Tag>
class StrongIndex {
public:
    using Rep = std::int64_t;

    constexpr StrongIndex() = default;
    constexpr explicit StrongIndex(Rep value) : value_(value) {}
    constexpr Rep get() const { return value_; }

    constexpr auto operator<=>(const StrongIndex&) const = default;

    constexpr StrongIndex& operator++() {
        ++value_;
        return *this;
    }
    constexpr StrongIndex& operator--() {
        --value_;
        return *this;
    }
    constexpr StrongIndex& operator+=(Rep count) {
        value_ += count;
        return *this;
    }
    constexpr StrongIndex& operator-=(Rep count) {
        value_ -= count;
        return *this;
    }
    friend constexpr StrongIndex operator+(StrongIndex at, Rep count) { return StrongIndex(at.value_ + count); }
    friend constexpr StrongIndex operator-(StrongIndex at, Rep count) { return StrongIndex(at.value_ - count); }
    friend constexpr Rep operator-(StrongIndex a, StrongIndex b) { return a.value_ - b.value_; }

    friend std::ostream& operator<<(std::ostream& out, StrongIndex at) { return out << at.value_; }

private:
    Rep value_ = 0;
};

}  // namespace velmora

template <class Tag>
struct std::hash<velmora::StrongIndex<Tag>> {
    std::size_t operator()(velmora::StrongIndex<Tag> at) const noexcept { return std::hash<std::int64_t>()(at.get()); }
};
