#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <tuple>
#include <utility>

#include "coderepair/code_rules.h"
#include "viewer/document_text.h"

// The passes of the two repairs, on a working copy of the viewer's text, converted in place.
//
// A pass runs while the window goes on: before every iteration it looks at L, the viewer's
// current text length, and at the abort request, and pumps the window's messages once. It asks
// its `Hooks` for these, an object with
//     bool Pump();                      // pumps once; true when a message was dispatched
//     Position ViewerLength() const;    // L
//     bool AbortRequested() const;      // AbortFlag is 1
//     long FreeIterations() const;      // pumps sure not to dispatch: they need not be called
//     void CountPumps(long n);          // n such pumps were done without calling
// L and the abort request can only change while a message is dispatched, so the pass reads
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

// Before each iteration: the position test against L and the abort request as the window
// shows them, and the one pump.
template <class Hooks>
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

}  // namespace detail

// EUC-JP to Shift-JIS. Half-width katakana (0x8E and its byte) become their single byte and
// JIS X 0212 characters (0x8F and two bytes) become "〓", so the text can get shorter; the
// result is written behind the read position. Any other byte of 0x80 or more starts a pair
// with whatever byte follows it. Returns the text's new length.
template <class Hooks>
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
            const Position limit = std::min(gate.Bound() - 2, size - 1);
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
template <class Hooks>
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
    while (p < size) {
        // Well before L's end and the copy's, every iteration but a designation's is within
        // reach; a designation takes the iteration below.
        if (const long free = gate.FreeIterations(); free > 0) {
            const Position limit = std::min(gate.Bound() - 2, size - 1);
            long done = 0;
            if (mode == JisMode::kOneByte) {
                const Position run = std::min<Position>(free, limit - p);
                if (run > 0) {
                    const void* escape = std::memchr(t + p, kEscape, static_cast<std::size_t>(run));
                    done = escape ? static_cast<const std::uint8_t*>(escape) - (t + p) : run;
                    p += done;
                }
            } else if (mode == JisMode::kTwoByte) {
                for (; done < free && p < limit && t[p] != kEscape; ++done, p += 2) convertPair(p);
            } else {
                for (; done < free && p < limit && t[p] != kEscape; ++done, ++p)
                    if (IsJisKanaByte(t[p])) t[p] = static_cast<std::uint8_t>(t[p] + 0x80);
            }
            gate.CountFree(done);
            if (done > 0) continue;
        }
        if (t[p] == kEscape) {
            // A whole escape sequence is three bytes, so every one that the text holds starts
            // before L - 2: no valid character here that reaches further.
            if (!gate.Reaches(p, false, 3) || p + 1 >= size) break;
            const std::uint8_t designation = t[p + 1];
            const bool katakana = designation == '(' && p + 2 < size && t[p + 2] == 'I';
            if (designation == '$') mode = JisMode::kTwoByte;
            if (designation == '(') mode = katakana ? JisMode::kKatakana : JisMode::kOneByte;
            if (mode == JisMode::kTwoByte && p + 2 >= size) break;
            gate.Pump();
            if (mode == JisMode::kTwoByte) {
                convertPair(p + 1);
                p += 3;
            } else {
                // The final byte "I" lies in the katakana range itself: step over it.
                p += katakana ? 3 : 2;
            }
            continue;
        }
        if (mode == JisMode::kTwoByte) {
            if (p + 1 >= size) break;
            if (p >= gate.Bound() - 2) {
                // So near L's end that only a valid character still fits.
                const bool valid = IsJisCharByte(t[p]) && IsJisCharByte(t[p + 1]);
                if (!gate.Reaches(p, valid, 2)) break;
            }
            gate.Pump();
            convertPair(p);
            p += 2;
            continue;
        }
        if (!gate.Reaches(p, true, 1)) break;
        gate.Pump();
        if (mode == JisMode::kKatakana && IsJisKanaByte(t[p]))
            t[p] = static_cast<std::uint8_t>(t[p] + 0x80);
        ++p;
    }
}

// ISO-2022-JP to Shift-JIS, second part: removes every ESC together with the two bytes after
// it, whatever they have become. The position p counts in the shortened text: it stays put
// when a sequence goes, and the pass runs while p < L - 2 and bytes remain, so it reaches the
// end of the copy once a sequence has gone, and stops two bytes short before that. Returns the
// text's new length.
template <class Hooks>
std::size_t SecondJisPass(std::span<char> text, Hooks& hooks) {
    std::uint8_t* const t = detail::Bytes(text);
    const auto size = static_cast<Position>(text.size());
    IterationGate<Hooks> gate(hooks);
    Position read = 0;
    Position write = 0;  // p
    while (write < gate.Bound() - 2 && read < size) {
        if (const long free = gate.FreeIterations(); free > 0) {
            // Runs of plain bytes move up in one piece; each byte is one iteration, and so is
            // each escape sequence removed.
            const Position bound = gate.Bound();
            long done = 0;
            while (done < free && write < bound - 2 && read < size) {
                const Position most = std::min<Position>({free - done, bound - 2 - write, size - read});
                const void* escape = std::memchr(t + read, kEscape, static_cast<std::size_t>(most));
                const Position run = escape ? static_cast<const std::uint8_t*>(escape) - (t + read) : most;
                if (run > 0) {
                    if (write != read) std::memmove(t + write, t + read, static_cast<std::size_t>(run));
                    write += run;
                    read += run;
                    done += run;
                    continue;
                }
                read = read + 3 < size ? read + 3 : size;
                ++done;
            }
            gate.CountFree(done);
            continue;
        }
        gate.Pump();
        if (t[read] == kEscape)
            read = read + 3 < size ? read + 3 : size;
        else
            t[write++] = t[read++];
    }
    return detail::JoinUnreachedTail(text, read, write);
}

}  // namespace velmora::coderepair
