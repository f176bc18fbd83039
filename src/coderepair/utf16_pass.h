#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "coderepair/repair_passes.h"
#include "coderepair/run_ahead.h"
#include "coderepair/unicode_to_cp932.h"
#include "coderepair/utf16_guess.h"

// The UTF-16 repair's pass, over the bytes of the shown file as they are on disk. It iterates
// like the other passes (the iteration gate of repair_passes.h, the workers of run_ahead.h):
// one iteration per character, a pump before each. It converts the bytes in place: no
// character of code page 932 is longer than its UTF-16 form, and a line break of either form
// (CR LF, a lone CR, a lone LF) becomes CR LF, which is never longer either.
namespace velmora::coderepair {
namespace detail {

template <Utf16Order Order>
inline unsigned Utf16UnitAt(const std::uint8_t* s) {
    if constexpr (Order == Utf16Order::kLittleEndian)
        return static_cast<unsigned>(s[0] | s[1] << 8);
    else
        return static_cast<unsigned>(s[0] << 8 | s[1]);
}

constexpr bool IsHighSurrogate(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The iterations of the pass from `at` (at most `free` of them) that start before `limit`,
// reading `s` and writing `t` at or behind where they read (the same bytes, or apart); the
// positions after them and their count. An iteration takes one unit, or two for a surrogate
// pair and for CR LF; a byte left over at the text's odd end is a unit cut short.
template <Utf16Order Order>
std::pair<ReadWrite, long> Utf16Iterations(const std::uint8_t* s, std::uint8_t* t, CopyIndex size,
                                           ReadWrite at, CopyIndex limit, long free,
                                           const UnicodeToCp932& table) {
    CopyIndex r = at.r;
    CopyIndex w = at.w;
    long done = 0;
    while (done < free && r < limit) {
        ++done;
        if (r + 1 >= size) {
            t[w] = kGetaMark.first;
            t[w + 1] = kGetaMark.second;
            r = size;
            w += 2;
            continue;
        }
        const unsigned u = Utf16UnitAt<Order>(s + r);
        std::uint16_t form;
        if (u != '\r' && u != '\n' && u - 0xD800u >= 0x800u) [[likely]] {
            // ASCII is its own form.
            form = table.OrGetaMark(static_cast<char32_t>(u));
            r += 2;
        } else if (u == '\r' || u == '\n') {
            const bool crLf = u == '\r' && r + 3 < size && Utf16UnitAt<Order>(s + r + 2) == '\n';
            form = '\r' << 8 | '\n';
            r += crLf ? 4 : 2;
        } else {
            // A character beyond the Basic Multilingual Plane, or a surrogate without its
            // partner: code page 932 holds neither.
            const bool paired =
                IsHighSurrogate(u) && r + 3 < size && IsLowSurrogate(Utf16UnitAt<Order>(s + r + 2));
            form = UnicodeToCp932::kGetaForm;
            r += paired ? 4 : 2;
        }
        // Both bytes are stored even for a form of one: the second lands where the next
        // iteration writes, or in the room after the text. Forms of one and of two bytes mix
        // in no order, so the length is taken without a branch.
        const unsigned pair = form >> 8 != 0 ? 1u : 0u;
        t[w] = static_cast<std::uint8_t>(form >> (8 * pair));
        t[w + 1] = static_cast<std::uint8_t>(form);
        w += 1 + static_cast<CopyIndex>(pair);
    }
    return {{r, w}, done};
}

// The part in running ahead of the UTF-16 pass. A stretch starts at a unit whose unit before
// it is neither a CR nor a high surrogate: an iteration surely starts there, and the stretch
// before it reads nothing of it. Each stretch converts its own bytes in place and is then
// moved down to where the result has got to.
template <class Iterations>
class Utf16Ahead : public AfterAsciiAhead<Iterations> {
  public:
    Utf16Ahead(const std::uint8_t* s, std::uint8_t* t, CopyIndex size, CopyIndex first,
               Iterations iterations, Utf16Order order)
        : AfterAsciiAhead<Iterations>(s, t, size, iterations),
          s_(s),
          size_(size),
          first_(first),
          order_(order) {}

    std::optional<ReadWrite> StartAfter(CopyIndex at) const {
        // Units stand at even distances from the first.
        for (CopyIndex i = at + ((at - first_) & 1); i + 1 < size_; i += 2) {
            if (i < first_ + 2) continue;
            const unsigned before = order_ == Utf16Order::kLittleEndian
                                        ? Utf16UnitAt<Utf16Order::kLittleEndian>(s_ + i - 2)
                                        : Utf16UnitAt<Utf16Order::kBigEndian>(s_ + i - 2);
            if (before != '\r' && !IsHighSurrogate(before)) return ReadWrite{i, i};
        }
        return std::nullopt;
    }
    // The stretches convert in place, so the bytes of the one under way may be converted
    // already. The pass's bound changes only when an abort is requested (it does not follow the
    // viewer's length), and its result is then dropped: the pass just ends.
    ReadWrite Replay(const ReadWrite& real, long) const { return real; }

  private:
    const std::uint8_t* s_;
    CopyIndex size_;
    CopyIndex first_;
    Utf16Order order_;
};

}  // namespace detail

// UTF-16 in the byte order `order` to code page 932, in place in `text`, which has at least
// two bytes of room after it. A mark at the very start goes; every character becomes its one or
// two bytes, or "〓" when the code page cannot hold it (a character beyond the Basic
// Multilingual Plane, a surrogate without its partner, a byte left over at an odd end); every
// line break becomes CR LF. The window's `hooks` tell the pass to stop (an abort makes the
// bound fall below every position); the pass does not follow the viewer's length, since it
// does not read the viewer's text. Returns the result's length.
template <RepairHooks Hooks>
std::size_t Utf16Pass(std::span<char> text, Utf16Order order, Hooks& hooks) {
    std::uint8_t* const t = detail::Bytes(text);
    const std::uint8_t* const s = t;
    const auto size = static_cast<CopyIndex>(text.size());
    const UnicodeToCp932& table = UnicodeToCp932::Get();
    IterationGate<Hooks> gate(hooks);
    detail::ReadWrite at;
    if (size >= 2 && detail::Utf16UnitAt<Utf16Order::kLittleEndian>(s) ==
                         (order == Utf16Order::kLittleEndian ? 0xFEFFu : 0xFFFEu)) {
        if (gate.Reaches(0, true, 2)) {
            gate.Pump();
            at.r = 2;
        }
    }
    const auto iterations = [s, t, size, &table, order](detail::ReadWrite from, CopyIndex limit,
                                                        long free) {
        if (order == Utf16Order::kLittleEndian)
            return detail::Utf16Iterations<Utf16Order::kLittleEndian>(s, t, size, from, limit, free,
                                                                      table);
        return detail::Utf16Iterations<Utf16Order::kBigEndian>(s, t, size, from, limit, free,
                                                               table);
    };
    detail::Utf16Ahead ahead(s, t, size, at.r, iterations, order);
    at = detail::RunPassAhead(gate, ahead, at, size, detail::AheadEnd(gate.Bound(), size));
    while (at.r < size) {
        if (detail::TakeFreeIterations(gate, iterations, at, size)) continue;
        if (!gate.Reaches(at.r, true, 2)) break;
        gate.Pump();
        at = iterations(at, size, 1).first;
    }
    return detail::JoinUnreachedTail(text, at.r, at.w);
}

}  // namespace velmora::coderepair
