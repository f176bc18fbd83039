#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <utility>

#include "coderepair/code_rules.h"
#include "coderepair/repair_passes.h"
#include "coderepair/unicode_to_cp932.h"
#include "viewer/utf8.h"

// The UTF-8 repair's pass, on a working copy of the viewer's text, converted in place. It
// iterates like the other passes (the iteration gate of repair_passes.h): one iteration per
// character, a pump before each.
namespace velmora::coderepair {
namespace detail {

using utf8::IsContinuation;

// The sequence at `at` of the copy's `size` bytes.
inline utf8::Character DecodeUtf8(const std::uint8_t* t, CopyIndex at, CopyIndex size) {
    return utf8::DecodeSequence(t + at, static_cast<std::size_t>(size - at));
}

// The stretch of a pass that needs no pump call: characters from `r` while fewer than `free`
// are done and they start before `limit`; returns the positions reached and the count done.
// The common forms are taken without the general decoder: an ASCII byte, and a three-byte
// sequence with a lead byte from E1 to EC or EE to EF, which has no shortest-form or surrogate
// rule of its own. Both bytes of a form are stored even when it has one: the second lands on
// a byte already read, since every form of one byte outside ASCII comes from two or more.
struct Stretch {
    CopyIndex read;
    CopyIndex write;
    long done;
};

inline Stretch ConvertUtf8Stretch(std::uint8_t* t, CopyIndex r, CopyIndex w, CopyIndex size,
                                  CopyIndex limit, long free, const UnicodeToCp932& table) {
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
            form = table.OrGetaMark(static_cast<char32_t>(
                (b0 & 0x0F) << 12 | (t[r + 1] & 0x3F) << 6 | (t[r + 2] & 0x3F)));
        } else {
            const utf8::Character u = DecodeUtf8(t, r, size);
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

inline bool IsByteOrderMark(const std::uint8_t* t, CopyIndex size) {
    return size >= 3 && t[0] == 0xEF && t[1] == 0xBB && t[2] == 0xBF;
}

}  // namespace detail

// UTF-8 to code page 932. A byte-order mark at the very start goes; every valid sequence
// becomes its character's one or two bytes (code page 932 is never longer than UTF-8), or
// "〓" when the code page cannot hold it; every byte that is not part of a valid sequence
// stays as it is, so the Shift-JIS parts of a mixed text survive. The result is written behind
// the read position. Returns the text's new length.
template <RepairHooks Hooks>
std::size_t Utf8Pass(std::span<char> text, Hooks& hooks) {
    std::uint8_t* const t = detail::Bytes(text);
    const auto size = static_cast<CopyIndex>(text.size());
    const UnicodeToCp932& table = UnicodeToCp932::Get();
    IterationGate<Hooks> gate(hooks);
    CopyIndex read = 0;
    CopyIndex write = 0;
    // The work of one iteration, given the sequence found at r. Positions go in and out by
    // value, as the bytes written may alias anything.
    const auto convert = [t, &table](CopyIndex r, CopyIndex w,
                                     utf8::Character u) -> std::pair<CopyIndex, CopyIndex> {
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
    const auto sequenceAt = [t, size](CopyIndex r) -> utf8::Character {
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
            const detail::Stretch s = detail::ConvertUtf8Stretch(
                t, read, write, size, gate.StretchEnd(size), free, table);
            read = s.read;
            write = s.write;
            gate.CountFree(s.done);
            if (s.done > 0) continue;
        }
        const utf8::Character u = sequenceAt(read);
        // A byte that stays as it is counts as a whole character of one byte.
        if (!gate.Reaches(read, true, u.length == 0 ? 1 : u.length)) break;
        gate.Pump();
        std::tie(read, write) = convert(read, write, u);
    }
    return detail::JoinUnreachedTail(text, read, write);
}

}  // namespace velmora::coderepair
