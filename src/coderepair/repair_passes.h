#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <span>
#include <tuple>
#include <utility>

#include "coderepair/code_rules.h"
#include "viewer/byte_blocks.h"
#include "viewer/document_text.h"

// The passes of the two repairs, on a working copy of the viewer's text, converted in place.
//
// A pass runs while the window goes on: before every iteration it looks at L, the viewer's
// current text length, and at the abort request, and pumps the window's messages once. It asks
// its `Hooks` for these (RepairHooks below). L and the abort request can only change while a message is dispatched, so the pass reads
// them at its start and again only after a pump that dispatched; everything else it does per
// iteration is a few byte operations. Between the toolkit's own looks at its queue, a pump
// is sure not to dispatch; the passes run such stretches of iterations in tight loops without
// the per-iteration pump and bound tests, and count the pumps afterwards.
//
// Which iterations run: those that start before L - 2, and also, nearer the end, those whose
// valid character lies wholly within L, so that a valid text converts up to its last byte
// while garbage at the end stays as it is. No iteration needs a byte at or beyond the working
// copy's end: when L has grown past it (another repair wrote back a longer text), the pass ends
// there.
namespace velmora::coderepair {

// An index into the working copy, whose bytes are not the document's: a plain number, not a
// position in the viewer's text. L, a length, is compared with such indexes.
using Position = std::int64_t;

// What a pass asks of the window between two iterations.
template <class H>
concept RepairHooks = requires(H& hooks, const H& window, long n) {
    // Pumps once; true when a message was dispatched.
    { hooks.Pump() } -> std::same_as<bool>;
    // L.
    { window.ViewerLength() } -> std::convertible_to<Position>;
    // A navigation asked the repair to stop.
    { window.AbortRequested() } -> std::same_as<bool>;
    // How many pumps are sure not to dispatch: they need not be called.
    { window.FreeIterations() } -> std::convertible_to<long>;
    // n such pumps were done without calling.
    hooks.CountPumps(n);
};

// Before each iteration: the position test against L and the abort request as the window
// shows them, and the one pump.
template <RepairHooks Hooks>
class IterationGate {
public:
    explicit IterationGate(Hooks& hooks) : hooks_(hooks) { ReadWindow(); }

    // L as it stands before this iteration; once an abort is requested, a bound below every
    // position instead. The pass then ends at the next iteration as the abort test would end
    // it, and an iteration needs one test less.
    Position Bound() const { return bound_; }

    // Whether an iteration that starts at `position` and covers `length` bytes is within the
    // pass's reach; `validCharacter` when the bytes form a character of the source encoding.
    bool Reaches(Position position, bool validCharacter, Position length) const {
        return position < bound_ - 2 || (validCharacter && position + length <= bound_);
    }

    // The pump of an iteration within reach; the iteration does its work whatever it changed.
    void Pump() {
        if (hooks_.Pump()) ReadWindow();
    }

    // How many iterations may run now without a pump call of their own: nothing is dispatched
    // during them, so L and the abort request stay as Bound() says.
    long FreeIterations() const { return hooks_.FreeIterations(); }
    // Where a stretch of such iterations ends: every iteration that starts before it is within
    // reach and has the byte after it in the copy.
    Position StretchEnd(Position size) const { return std::min(bound_ - 2, size - 1); }
    // Accounts for the pumps of that many iterations run without the call.
    void CountFree(long iterations) {
        if (iterations > 0) hooks_.CountPumps(iterations);
    }

private:
    static constexpr Position kAborted = -4;

    void ReadWindow() { bound_ = hooks_.AbortRequested() ? kAborted : hooks_.ViewerLength(); }

    Hooks& hooks_;
    Position bound_ = 0;
};

namespace detail {

inline std::uint8_t* Bytes(std::span<char> text) {
    return reinterpret_cast<std::uint8_t*>(text.data());
}

// A pass that shrinks the text writes behind where it reads; when it ends, the bytes it did not
// reach move up behind the converted ones. Returns the text's new length.
inline std::size_t JoinUnreachedTail(std::span<char> text, Position read, Position write) {
    const auto tail = static_cast<std::size_t>(static_cast<Position>(text.size()) - read);
    if (write != read && tail > 0) std::memmove(text.data() + write, text.data() + read, tail);
    return static_cast<std::size_t>(write) + tail;
}

// A pair rule looked up instead of computed: the rule's parity and threshold tests are
// branches that mispredict whenever a text's characters change rows, and cost more than the
// conversion itself. The first byte depends on the first input byte only, the second on the
// first one's parity and the second input byte.
struct PairTable {
    std::uint8_t first[256];
    std::uint8_t second[2][256];

    BytePair operator()(std::uint8_t a, std::uint8_t b) const {
        return {first[a], second[a & 1][b]};
    }
};

template <BytePair (*Rule)(std::uint8_t, std::uint8_t)>
constexpr PairTable MakePairTable() {
    PairTable table{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        table.first[b] = Rule(byte, 0).first;
        table.second[0][b] = Rule(0xA2, byte).second;
        table.second[1][b] = Rule(0xA1, byte).second;
    }
    return table;
}

inline constexpr PairTable kEucPairs = MakePairTable<EucToShiftJis>();
inline constexpr PairTable kJisPairs = MakePairTable<JisToShiftJis>();

// For the second JIS pass: keeps the bytes from `read` on up to the first ESC among the next
// sixteen (all of them when none is an ESC), moving them down to `write`, when all sixteen are
// iterations within reach and within `free`. Returns how many it kept: 0 when the stretch is
// too short to look at sixteen bytes, or the next byte is an ESC.
inline Position KeepUpToSixteen(std::uint8_t* t, Position read, Position size, Position write, Position bound,
                                long free) {
    if (read + 16 > size || write + 16 > bound - 2 || free < 16) return 0;
    const unsigned escapes = blocks::EqualBits(reinterpret_cast<const char*>(t + read), static_cast<char>(kEscape));
    const Position kept = escapes == 0 ? 16 : static_cast<Position>(blocks::LowestBit(escapes));
    // All sixteen can be stored when only bytes already read lie under them: the whole block
    // when it is kept, or once the removed sequences have opened a gap of sixteen.
    if (kept == 16 || read - write >= 16) {
        std::memmove(t + write, t + read, 16);
        return kept;
    }
    if (write != read)
        for (Position i = 0; i < kept; ++i) t[write + i] = t[read + i];
    return kept;
}

}  // namespace detail

// EUC-JP to Shift-JIS. Half-width katakana (0x8E and its byte) become their single byte and
// JIS X 0212 characters (0x8F and two bytes) become "〓", so the text can get shorter; the
// result is written behind the read position. Any other byte of 0x80 or more starts a pair
// with whatever byte follows it. Returns the text's new length.
template <RepairHooks Hooks>
std::size_t EucPass(std::span<char> text, Hooks& hooks) {
    std::uint8_t* const t = detail::Bytes(text);
    const auto size = static_cast<Position>(text.size());
    IterationGate<Hooks> gate(hooks);
    Position read = 0;
    Position write = 0;
    // The work of one iteration. The positions go in and out by value: the bytes written may
    // alias anything, so positions kept behind references would be reloaded after every store.
    const auto convert = [t, size](Position r, Position w) -> std::pair<Position, Position> {
        const std::uint8_t c1 = t[r];
        if (c1 < 0x80) {
            t[w] = c1;
            return {r + 1, w + 1};
        }
        const std::uint8_t c2 = t[r + 1];
        if (c1 == kSingleShift2 && IsEucKanaByte(c2)) {
            t[w] = c2;
            return {r + 2, w + 1};
        }
        if (c1 == kSingleShift3 && r + 2 < size && IsEucCharByte(c2) && IsEucCharByte(t[r + 2])) {
            t[w] = kGetaMark.first;
            t[w + 1] = kGetaMark.second;
            return {r + 3, w + 2};
        }
        const BytePair sjis = detail::kEucPairs(c1, c2);
        t[w] = sjis.first;
        t[w + 1] = sjis.second;
        return {r + 2, w + 2};
    };
    while (read < size) {
        // Well before L's end and the copy's, every iteration is within reach.
        if (const long free = gate.FreeIterations(); free > 0) {
            const Position limit = gate.StretchEnd(size);
            long done = 0;
            Position r = read;
            Position w = write;
            for (; done < free && r < limit; ++done) std::tie(r, w) = convert(r, w);
            read = r;
            write = w;
            gate.CountFree(done);
            if (done > 0) continue;
        }
        const std::uint8_t c1 = t[read];
        if (c1 < 0x80) {
            if (!gate.Reaches(read, true, 1)) break;
            gate.Pump();
            std::tie(read, write) = convert(read, write);
            continue;
        }
        // A pair at the copy's last byte would reach past its end.
        if (read + 1 >= size) break;
        const std::uint8_t c2 = t[read + 1];
        if (read >= gate.Bound() - 2) {
            // So near L's end that only a valid two-byte character still fits.
            const bool valid = (c1 == kSingleShift2 && IsEucKanaByte(c2)) ||
                               (IsEucCharByte(c1) && IsEucCharByte(c2));
            if (!gate.Reaches(read, valid, 2)) break;
        }
        gate.Pump();
        std::tie(read, write) = convert(read, write);
    }
    return detail::JoinUnreachedTail(text, read, write);
}

// The designations that the first JIS pass follows. Two-byte mode converts every pair,
// one-byte mode leaves bytes as they are, katakana mode (after ESC ( I) lifts the JIS X 0201
// katakana bytes to their Shift-JIS values.
enum class JisMode { kOneByte, kTwoByte, kKatakana };

// ISO-2022-JP to Shift-JIS, first part: converts the two-byte text in place and leaves every
// escape sequence for the second pass to remove. The ESC of a designation is recognised only
// where an iteration starts; an ESC taken into a pair is converted like any other byte. The
// two bytes after ESC $ are converted as a pair too (the second pass removes them with the
// ESC), and after ESC ( the next iteration starts at the designation's final byte, which
// one-byte mode leaves as it is.
template <RepairHooks Hooks>
void FirstJisPass(std::span<char> text, Hooks& hooks) {
    std::uint8_t* const t = detail::Bytes(text);
    const auto size = static_cast<Position>(text.size());
    IterationGate<Hooks> gate(hooks);
    JisMode mode = JisMode::kOneByte;
    Position p = 0;
    const auto convertPair = [t](Position at) {
        const BytePair sjis = detail::kJisPairs(t[at], t[at + 1]);
        t[at] = sjis.first;
        t[at + 1] = sjis.second;
    };
    // The iteration at an ESC whose designation's bytes are all in the copy: the new mode, the
    // pair after ESC $ converted, and where the next iteration starts. Positions and the mode
    // go in and out by value, as the bytes written may alias anything.
    const auto designate = [t, convertPair](Position at, JisMode current) -> std::pair<Position, JisMode> {
        const std::uint8_t designation = t[at + 1];
        const bool katakana = designation == '(' && t[at + 2] == 'I';
        if (designation == '$') current = JisMode::kTwoByte;
        if (designation == '(') current = katakana ? JisMode::kKatakana : JisMode::kOneByte;
        if (current == JisMode::kTwoByte) {
            convertPair(at + 1);
            return {at + 3, current};
        }
        // The final byte "I" lies in the katakana range itself: step over it.
        return {at + (katakana ? 3 : 2), current};
    };
    // One iteration at `at`, whose bytes are all in the copy: a designation at an ESC, else a
    // pair converted, a byte left as it is, or a katakana byte lifted. Both loops below run
    // it, so each rule is written once.
    const auto step = [t, designate, convertPair](Position at, JisMode current) -> std::pair<Position, JisMode> {
        if (t[at] == kEscape) return designate(at, current);
        if (current == JisMode::kTwoByte) {
            convertPair(at);
            return {at + 2, current};
        }
        if (current == JisMode::kKatakana && IsJisKanaByte(t[at])) t[at] = static_cast<std::uint8_t>(t[at] + 0x80);
        return {at + 1, current};
    };
    while (p < size) {
        // Well before L's end and the copy's, every iteration is within reach.
        if (const long free = gate.FreeIterations(); free > 0) {
            const Position limit = gate.StretchEnd(size);
            long done = 0;
            Position q = p;
            JisMode m = mode;
            while (done < free && q < limit) {
                const bool escape = t[q] == kEscape;
                if (escape && q + 2 >= size) break;
                if (!escape && m == JisMode::kOneByte) {
                    // A run of bytes that one-byte mode leaves as they are, up to the next ESC.
                    const Position run = std::min<Position>(free - done, limit - q);
                    const void* next = std::memchr(t + q, kEscape, static_cast<std::size_t>(run));
                    const Position plain = next ? static_cast<const std::uint8_t*>(next) - (t + q) : run;
                    q += plain;
                    done += plain;
                    continue;
                }
                if (!escape && m == JisMode::kTwoByte && done + 8 <= free && q + 16 <= limit &&
                    blocks::JisPairsToShiftJis(t + q)) {
                    done += 8;
                    q += 16;
                    continue;
                }
                std::tie(q, m) = step(q, m);
                ++done;
            }
            p = q;
            mode = m;
            gate.CountFree(done);
            if (done > 0) continue;
        }
        if (t[p] == kEscape) {
            // A whole escape sequence is three bytes, so every one that the text holds starts
            // before L - 2: no valid character here that reaches further.
            if (!gate.Reaches(p, false, 3) || p + 1 >= size) break;
            if (p + 2 >= size) {
                // ESC and one byte end the copy: in two-byte mode the pair after the ESC would
                // reach past it; otherwise the iteration steps on to the last byte.
                JisMode next = mode;
                if (t[p + 1] == '$') next = JisMode::kTwoByte;
                if (t[p + 1] == '(') next = JisMode::kOneByte;
                if (next == JisMode::kTwoByte) break;
                gate.Pump();
                mode = next;
                p += 2;
                continue;
            }
            gate.Pump();
            std::tie(p, mode) = step(p, mode);
            continue;
        }
        if (mode == JisMode::kTwoByte) {
            if (p + 1 >= size) break;
            if (p >= gate.Bound() - 2) {
                // So near L's end that only a valid character still fits.
                const bool valid = IsJisCharByte(t[p]) && IsJisCharByte(t[p + 1]);
                if (!gate.Reaches(p, valid, 2)) break;
            }
        } else if (!gate.Reaches(p, true, 1)) {
            break;
        }
        gate.Pump();
        std::tie(p, mode) = step(p, mode);
    }
}

// ISO-2022-JP to Shift-JIS, second part: removes every ESC together with the two bytes after
// it, whatever they have become. The position p counts in the shortened text: it stays put
// when a sequence goes, and the pass runs while p < L - 2 and bytes remain, so it reaches the
// end of the copy once a sequence has gone, and stops two bytes short before that. Returns the
// text's new length.
template <RepairHooks Hooks>
std::size_t SecondJisPass(std::span<char> text, Hooks& hooks) {
    std::uint8_t* const t = detail::Bytes(text);
    const auto size = static_cast<Position>(text.size());
    IterationGate<Hooks> gate(hooks);
    Position read = 0;
    Position write = 0;  // p
    // One iteration: an ESC goes with the two bytes after it, any other byte is kept. Both
    // loops run it.
    const auto step = [t, size](Position r, Position w) -> std::pair<Position, Position> {
        if (t[r] == kEscape) return {r + 3 < size ? r + 3 : size, w};
        t[w] = t[r];
        return {r + 1, w + 1};
    };
    while (write < gate.Bound() - 2 && read < size) {
        if (const long free = gate.FreeIterations(); free > 0) {
            // Each byte kept is one iteration, and so is each escape sequence removed.
            const Position bound = gate.Bound();
            long done = 0;
            while (done < free && write < bound - 2 && read < size) {
                const Position kept = detail::KeepUpToSixteen(t, read, size, write, bound, free - done);
                write += kept;
                read += kept;
                done += kept;
                if (kept == 16 || done >= free || write >= bound - 2 || read >= size) continue;
                std::tie(read, write) = step(read, write);
                ++done;
            }
            gate.CountFree(done);
            continue;
        }
        gate.Pump();
        std::tie(read, write) = step(read, write);
    }
    return detail::JoinUnreachedTail(text, read, write);
}

}  // namespace velmora::coderepair
