#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <utility>

#include "coderepair/code_rules.h"
#include "coderepair/repair_passes.h"
#include "coderepair/unicode_to_cp932.h"

// The UTF-8 repair's pass, on a working copy of the viewer's text, converted in place. It
// iterates like the other passes (the iteration gate of repair_passes.h): one iteration per
// character, a pump before each.
namespace velmora::coderepair {
namespace detail {

// The length of the UTF-8 sequence that starts at `at` and its character, when the bytes there
// form one in shortest form, without surrogates and within [at, size); else length 0.
struct Utf8Character {
    int length;
    char32_t c;
};

inline bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

inline Utf8Character DecodeUtf8(const std::uint8_t* t, Position at, Position size) {
    const std::uint8_t b0 = t[at];
    const Position left = size - at;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (left < 2 || !IsContinuation(t[at + 1])) return {0, 0};
        return {2, static_cast<char32_t>((b0 & 0x1F) << 6 | (t[at + 1] & 0x3F))};
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3) return {0, 0};
        const std::uint8_t b1 = t[at + 1];
        // E0 needs A0 or more (shortest form), ED at most 9F (no surrogates).
        const std::uint8_t low = b0 == 0xE0 ? 0xA0 : 0x80;
        const std::uint8_t high = b0 == 0xED ? 0x9F : 0xBF;
        if (b1 < low || b1 > high || !IsContinuation(t[at + 2])) return {0, 0};
        return {3, static_cast<char32_t>((b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (t[at + 2] & 0x3F))};
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4) return {0, 0};
        const std::uint8_t b1 = t[at + 1];
        // F0 needs 90 or more (shortest form), F4 at most 8F (U+10FFFF at most).
        const std::uint8_t low = b0 == 0xF0 ? 0x90 : 0x80;
        const std::uint8_t high = b0 == 0xF4 ? 0x8F : 0xBF;
        if (b1 < low || b1 > high || !IsContinuation(t[at + 2]) || !IsContinuation(t[at + 3]))
            return {0, 0};
        return {4, static_cast<char32_t>((b0 & 0x07) << 18 | (b1 & 0x3F) << 12 |
                                         (t[at + 2] & 0x3F) << 6 | (t[at + 3] & 0x3F))};
    }
    return {0, 0};
}

// The stretch of a pass that needs no pump call: characters from `r` while fewer than `free`
// are done and they start before `limit`; returns the positions reached and the count done.
// The common forms are taken without the general decoder: an ASCII byte, and a three-byte
// sequence with a lead byte from E1 to EC or EE to EF, which has no shortest-form or surrogate
// rule of its own. Both bytes of a form are stored even when it has one: the second lands on
// a byte already read, since every form of one byte outside ASCII comes from two or more.
struct Stretch {
    Position read;
    Position write;
    long done;
};

inline Stretch ConvertUtf8Stretch(std::uint8_t* t, Position r, Position w, Position size, Position limit,
                                  long free, const UnicodeToCp932& table) {
    long done = 0;
    while (done < free && r < limit) {
        const std::uint8_t b0 = t[r];
        if (b0 < 0x80) {
            t[w] = b0;
            ++r;
            ++w;
            ++done;
            continue;
        }
        std::uint16_t form;
        int length;
        if (((b0 >= 0xE1 && b0 <= 0xEC) || b0 >= 0xEE) && b0 <= 0xEF && r + 2 < size &&
            IsContinuation(t[r + 1]) && IsContinuation(t[r + 2])) {
            length = 3;
            form = table.OrGetaMark(static_cast<char32_t>((b0 & 0x0F) << 12 | (t[r + 1] & 0x3F) << 6 |
                                                          (t[r + 2] & 0x3F)));
        } else {
            const Utf8Character u = DecodeUtf8(t, r, size);
            if (u.length == 0) {
                t[w] = b0;
                ++r;
                ++w;
                ++done;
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
        ++done;
    }
    return {r, w, done};
}

inline bool IsByteOrderMark(const std::uint8_t* t, Position size) {
    return size >= 3 && t[0] == 0xEF && t[1] == 0xBB && t[2] == 0xBF;
}

}  // namespace detail

// UTF-8 to code page 932. A byte-order mark at the very start goes; every valid sequence
// becomes its character's one or two bytes (code page 932 is never longer than UTF-8), or
// "〓" when the code page cannot hold it; every byte that is not part of a valid sequence
// stays as it is, so the Shift-JIS parts of a mixed text survive. The result is written behind
// the read position. Returns the text's new length.
template <class Hooks>
std::size_t Utf8Pass(std::span<char> text, Hooks& hooks) {
    std::uint8_t* const t = detail::Bytes(text);
    const auto size = static_cast<Position>(text.size());
    const UnicodeToCp932& table = UnicodeToCp932::Get();
    IterationGate<Hooks> gate(hooks);
    Position read = 0;
    Position write = 0;
    // The work of one iteration, given the sequence found at r. Positions go in and out by
    // value, as the bytes written may alias anything.
    const auto convert = [t, &table](Position r, Position w, detail::Utf8Character u) -> std::pair<Position, Position> {
        if (u.length == 0) {
            t[w] = t[r];
            return {r + 1, w + 1};
        }
        Cp932Form form = table(u.c);
        if (form.length == 0) form = {2, {kGetaMark.first, kGetaMark.second}};
        t[w] = form.bytes[0];
        if (form.length == 2) t[w + 1] = form.bytes[1];
        return {r + u.length, w + form.length};
    };
    const auto sequenceAt = [t, size](Position r) -> detail::Utf8Character {
        if (t[r] < 0x80) return {0, 0};
        return detail::DecodeUtf8(t, r, size);
    };
    if (detail::IsByteOrderMark(t, size)) {
        if (gate.Reaches(0, true, 3)) {
            gate.Pump();
            read = 3;
        }
    }
    while (read < size) {
        // Well before L's end and the copy's, every iteration is within reach.
        if (const long free = gate.FreeIterations(); free > 0) {
            const detail::Stretch s =
                detail::ConvertUtf8Stretch(t, read, write, size, gate.StretchEnd(size), free, table);
            read = s.read;
            write = s.write;
            gate.CountFree(s.done);
            if (s.done > 0) continue;
        }
        const detail::Utf8Character u = sequenceAt(read);
        // A byte that stays as it is counts as a whole character of one byte.
        if (!gate.Reaches(read, true, u.length == 0 ? 1 : u.length)) break;
        gate.Pump();
        std::tie(read, write) = convert(read, write, u);
    }
    return detail::JoinUnreachedTail(text, read, write);
}

}  // namespace velmora::coderepair
