#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "coderepair/code_rules.h"
#include "coderepair/repair_passes.h"
#include "coderepair/unicode_to_cp932.h"
#include "viewer/utf8.h"

// The UTF-8 repair's pass, from the text the viewer showed into a buffer of its own. It iterates
// like the other passes (the iteration gate of repair_passes.h, the workers of run_ahead.h):
// one iteration per character, a pump before each.
namespace velmora::coderepair {
namespace detail {

using utf8::IsContinuation;

// The sequence at `at` of the text's `size` bytes.
inline utf8::Character DecodeUtf8(const std::uint8_t* s, CopyIndex at, CopyIndex size) {
    return utf8::DecodeSequence(s + at, static_cast<std::size_t>(size - at));
}

// The iterations of the pass from `at` (at most `free` of them) that start before `limit`,
// reading `s` and writing `t` behind; the positions after them and their count. The common
// forms are taken without the general decoder: an ASCII byte, and a three-byte sequence with a
// lead byte from E1 to EC or EE to EF, which has no shortest-form or surrogate rule of its
// own. Both bytes of a form are stored even when it has one: the second lands where the next
// iteration writes, since every form of one byte outside ASCII comes from two or more.
inline std::pair<ReadWrite, long> Utf8Iterations(const std::uint8_t* s, std::uint8_t* t, CopyIndex size,
                                                     ReadWrite at, CopyIndex limit, long free,
                                                     const UnicodeToCp932& table) {
    CopyIndex r = at.r;
    CopyIndex w = at.w;
    long done = 0;
    while (done < free && r < limit) {
        const std::uint8_t b0 = s[r];
        ++done;
        if (b0 < 0x80) {
            t[w++] = b0;
            ++r;
            continue;
        }
        std::uint16_t form;
        int length;
        if (((b0 >= 0xE1 && b0 <= 0xEC) || b0 >= 0xEE) && b0 <= 0xEF && r + 2 < size &&
            IsContinuation(s[r + 1]) && IsContinuation(s[r + 2])) {
            length = 3;
            form = table.OrGetaMark(static_cast<char32_t>(
                (b0 & 0x0F) << 12 | (s[r + 1] & 0x3F) << 6 | (s[r + 2] & 0x3F)));
        } else {
            const utf8::Character u = DecodeUtf8(s, r, size);
            if (u.length == 0) {
                // A byte that is not part of a valid sequence stays as it is.
                t[w++] = b0;
                ++r;
                continue;
            }
            length = u.length;
            form = u.c > 0xFFFF ? UnicodeToCp932::kGetaForm : table.OrGetaMark(u.c);
        }
        const bool pair = form >= 0x100;
        t[w] = static_cast<std::uint8_t>(pair ? form >> 8 : form);
        t[w + 1] = static_cast<std::uint8_t>(form);
        r += length;
        w += pair ? 2 : 1;
    }
    return {{r, w}, done};
}

inline bool IsByteOrderMark(const std::uint8_t* s, CopyIndex size) {
    return size >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF;
}

}  // namespace detail

// UTF-8 to code page 932, from `source` into `target` (at least as long, not overlapping it).
// A byte-order mark at the very start goes; every valid sequence becomes its character's one or
// two bytes (code page 932 is never longer than UTF-8), or "〓" when the code page cannot hold
// it; every byte that is not part of a valid sequence stays as it is, so the Shift-JIS parts of
// a mixed text survive. The bytes the pass does not reach are copied as they are. Returns the
// result's length.
template <RepairHooks Hooks>
std::size_t Utf8Pass(std::string_view source, std::span<char> target, Hooks& hooks) {
    const std::uint8_t* const s = detail::Bytes(source);
    std::uint8_t* const t = detail::Bytes(target);
    const auto size = static_cast<CopyIndex>(source.size());
    const UnicodeToCp932& table = UnicodeToCp932::Get();
    IterationGate<Hooks> gate(hooks);
    detail::ReadWrite at;
    if (detail::IsByteOrderMark(s, size)) {
        if (gate.Reaches(0, true, 3)) {
            gate.Pump();
            at.r = 3;
        }
    }
    // Every ASCII byte is a character of its own, never part of a longer sequence.
    const auto iterations = [s, t, size, &table](detail::ReadWrite from, CopyIndex limit, long free) {
        return detail::Utf8Iterations(s, t, size, from, limit, free, table);
    };
    detail::AfterAsciiAhead ahead(s, t, size, iterations);
    at = detail::RunPassAhead(gate, ahead, at, size, detail::AheadEnd(gate.Bound(), size));
    while (at.r < size) {
        if (detail::TakeFreeIterations(gate, iterations, at, size)) continue;
        const utf8::Character u = s[at.r] < 0x80 ? utf8::Character{0, 0} : detail::DecodeUtf8(s, at.r, size);
        // A byte that stays as it is counts as a whole character of one byte.
        if (!gate.Reaches(at.r, true, u.length == 0 ? 1 : u.length)) break;
        gate.Pump();
        at = iterations(at, size, 1).first;
    }
    return detail::JoinUnreachedTail(source, target, at.r, at.w);
}

// The same on a text that is its own working copy: converts a copy of it into it (for callers
// that hold the text alone, such as the tests).
template <RepairHooks Hooks>
std::size_t Utf8Pass(std::span<char> text, Hooks& hooks) {
    const std::string source(text.data(), text.size());
    return Utf8Pass(std::string_view(source), text, hooks);
}

}  // namespace velmora::coderepair
