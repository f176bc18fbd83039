#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "coderepair/code_rules.h"
#include "coderepair/run_ahead.h"
#include "viewer/byte_blocks.h"
#include "viewer/document_text.h"

// The passes of the EUC-JP and ISO-2022-JP repairs. A pass reads the text the viewer showed when
// the repair began (which it keeps, whatever the viewer shows meanwhile) and writes the result
// into a buffer of its own; the second ISO-2022-JP pass then shortens that result in place.
//
// A pass runs while the window goes on: before every iteration it looks at L, the viewer's
// current text length, and at the abort request, and pumps the window's messages once. It asks
// its `Hooks` for these (RepairHooks below). L and the abort request can only change while a
// message is dispatched, so the pass reads them at its start and again only after a pump that
// dispatched; everything else it does per iteration is a few byte operations. Between the
// toolkit's own looks at its queue, a pump is sure not to dispatch; the passes run such
// stretches of iterations in tight loops without the per-iteration pump and bound tests, and
// count the pumps afterwards. On a large text, worker threads run the iterations ahead in
// stretches while the window's thread makes the pumps (run_ahead.h).
//
// Which iterations run: those that start before L - 2, and also, nearer the end, those whose
// valid character lies wholly within L, so that a valid text converts up to its last byte
// while garbage at the end stays as it is. No iteration needs a byte at or beyond the text's
// end: when L has grown past it (another repair wrote back a longer text), the pass ends there.
namespace velmora::coderepair {

// What a pass asks of the window between two iterations.
template <class H>
concept RepairHooks = requires(H& hooks, const H& window, long n) {
    // Pumps once; true when a message was dispatched.
    { hooks.Pump() } -> std::same_as<bool>;
    // L.
    { window.ViewerLength() } -> std::convertible_to<CopyIndex>;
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
    CopyIndex Bound() const { return bound_; }

    // Whether an iteration that starts at `position` and covers `length` bytes is within the
    // pass's reach; `validCharacter` when the bytes form a character of the source encoding.
    bool Reaches(CopyIndex position, bool validCharacter, CopyIndex length) const {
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
    CopyIndex StretchEnd(CopyIndex size) const { return std::min(bound_ - 2, size - 1); }
    // Accounts for the pumps of that many iterations run without the call.
    void CountFree(long iterations) {
        if (iterations > 0) hooks_.CountPumps(iterations);
    }
    // How the pass runs ahead on worker threads: the window's choice where it makes one (a
    // test's small stretches), else what suits large texts.
    AheadSizes Ahead() const {
        if constexpr (requires { { hooks_.Ahead() } -> std::convertible_to<AheadSizes>; })
            return hooks_.Ahead();
        else
            return {};
    }

private:
    static constexpr CopyIndex kAborted = -4;

    void ReadWindow() { bound_ = hooks_.AbortRequested() ? kAborted : hooks_.ViewerLength(); }

    Hooks& hooks_;
    CopyIndex bound_ = 0;
};

namespace detail {

inline std::uint8_t* Bytes(std::span<char> text) {
    return reinterpret_cast<std::uint8_t*>(text.data());
}

inline const std::uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// A pass that shrinks the text writes behind where it reads; when it ends, the bytes it did not
// reach move up behind the converted ones. Returns the text's new length.
inline std::size_t JoinUnreachedTail(std::span<char> text, CopyIndex read, CopyIndex write) {
    const auto tail = static_cast<std::size_t>(static_cast<CopyIndex>(text.size()) - read);
    if (write != read && tail > 0) std::memmove(text.data() + write, text.data() + read, tail);
    return static_cast<std::size_t>(write) + tail;
}

// The same for a pass that writes into a target of its own: the source's bytes it did not
// reach are copied behind the converted ones.
inline std::size_t JoinUnreachedTail(std::string_view source, std::span<char> target, CopyIndex read,
                                     CopyIndex write) {
    const auto tail = static_cast<std::size_t>(static_cast<CopyIndex>(source.size()) - read);
    if (tail > 0) std::memcpy(target.data() + write, source.data() + read, tail);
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
inline CopyIndex KeepUpToSixteen(std::uint8_t* t, CopyIndex read, CopyIndex size, CopyIndex write, CopyIndex bound,
                                long free) {
    if (read + 16 > size || write + 16 > bound - 2 || free < 16) return 0;
    const unsigned escapes = blocks::EqualBits(reinterpret_cast<const char*>(t + read), static_cast<char>(kEscape));
    const CopyIndex kept = escapes == 0 ? 16 : static_cast<CopyIndex>(blocks::LowestBit(escapes));
    // All sixteen can be stored when only bytes already read lie under them: the whole block
    // when it is kept, or once the removed sequences have opened a gap of sixteen.
    if (kept == 16 || read - write >= 16) {
        std::memmove(t + write, t + read, 16);
        return kept;
    }
    if (write != read)
        for (CopyIndex i = 0; i < kept; ++i) t[write + i] = t[read + i];
    return kept;
}

// Where a pass that writes behind where it reads stands: the EUC-JP and UTF-8 passes, and the
// second ISO-2022-JP pass.
struct ReadWrite {
    CopyIndex r = 0;
    CopyIndex w = 0;
    CopyIndex read() const { return r; }
};

// The EUC iterations from `at` (at most `free` of them) that start before `limit`, which is
// below the source's last byte; the positions after them and their count. An iteration writes
// only behind where it reads; sixteen bytes of ASCII and pairs go at once.
inline std::pair<ReadWrite, long> EucIterations(const std::uint8_t* s, std::uint8_t* t, CopyIndex size,
                                                ReadWrite at, CopyIndex limit, long free) {
    // The positions go in and out by value: the bytes written may alias anything, so positions
    // kept behind references would be reloaded after every store.
    CopyIndex r = at.r;
    CopyIndex w = at.w;
    long done = 0;
    while (done < free && r < limit) {
        // Every iteration that starts in the sixteen starts before the limit, and there are at
        // most sixteen.
        if (done + static_cast<long>(blocks::kSize) <= free && r + static_cast<CopyIndex>(blocks::kSize) <= limit) {
            const blocks::EucBlockStep step = blocks::EucBlockToShiftJis(s + r, t + w);
            if (step.bytes > 0) {
                r += step.bytes;
                w += step.bytes;
                done += static_cast<long>(step.iterations);
                continue;
            }
        }
        ++done;
        const std::uint8_t c1 = s[r];
        if (c1 < 0x80) {
            t[w++] = c1;
            ++r;
            continue;
        }
        const std::uint8_t c2 = s[r + 1];
        if (c1 == kSingleShift2 && IsEucKanaByte(c2)) {
            t[w++] = c2;
            r += 2;
        } else if (c1 == kSingleShift3 && r + 2 < size && IsEucCharByte(c2) && IsEucCharByte(s[r + 2])) {
            t[w] = kGetaMark.first;
            t[w + 1] = kGetaMark.second;
            r += 3;
            w += 2;
        } else {
            const BytePair sjis = kEucPairs(c1, c2);
            t[w] = sjis.first;
            t[w + 1] = sjis.second;
            r += 2;
            w += 2;
        }
    }
    return {{r, w}, done};
}

// The part in running ahead of a pass that writes behind where it reads, into a target of its
// own, and whose every ASCII byte ends an iteration (EUC-JP, UTF-8): a stretch starts after an
// ASCII byte, and its result is written at its own place first, then moved down to where the
// result has got to. `Iterations(at, limit, free)` runs the pass's iterations as its loops do.
template <class Iterations>
class AfterAsciiAhead {
public:
    using State = ReadWrite;
    AfterAsciiAhead(const std::uint8_t* s, std::uint8_t* t, CopyIndex size, Iterations iterations)
        : s_(s), t_(t), size_(size), iterations_(iterations) {}

    std::optional<State> StartAfter(CopyIndex at) const {
        for (CopyIndex i = at; i < size_; ++i)
            if (s_[i] < 0x80) return State{i + 1, i + 1};
        return std::nullopt;
    }
    std::pair<State, long> Run(std::size_t, const State& start, CopyIndex until) const {
        return iterations_(start, until, std::numeric_limits<long>::max());
    }
    State Settle(std::size_t, const State& expected, const State& real, const State& end) const {
        const CopyIndex written = end.w - expected.w;
        if (real.w != expected.w && written > 0)
            std::memmove(t_ + real.w, t_ + expected.w, static_cast<std::size_t>(written));
        return {end.r, real.w + written};
    }
    State Replay(const State& real, long iterations) const { return iterations_(real, size_ - 1, iterations).first; }
    static bool Resumes(const State& real, const State& expected) { return real.r == expected.r; }

private:
    const std::uint8_t* s_;
    std::uint8_t* t_;
    CopyIndex size_;
    Iterations iterations_;
};

// The stretches that run ahead from `first`, for a pass whose iterations within reach start
// before `end` (none when the text is small).
template <class Gate, class Ahead>
typename Ahead::State RunPassAhead(Gate& gate, Ahead& ahead, typename Ahead::State first, CopyIndex size,
                                   CopyIndex end) {
    const std::vector<typename Ahead::State> starts =
        AheadStarts(first, size, end, gate.Ahead(), [&](CopyIndex at) { return ahead.StartAfter(at); });
    if (starts.size() < 2) return first;
    return RunAhead(gate, starts, end, ahead);
}

// The end of the stretches that run ahead: well before L's end and the text's, where every
// iteration is within reach, with room for the longest iteration and a block of sixteen.
inline CopyIndex AheadEnd(CopyIndex bound, CopyIndex size) { return std::min(bound - 2, size - 1) - 32; }

// Well before L's end and the text's, every iteration is within reach: takes as many of them
// as the gate lets go by without a pump, from `at` on. True when it took any, so that the pass
// looks at the gate again before it takes one iteration by itself.
template <class Gate, class State, class Iterations>
bool TakeFreeIterations(Gate& gate, const Iterations& iterations, State& at, CopyIndex size) {
    const long free = gate.FreeIterations();
    if (free <= 0) return false;
    const auto [after, done] = iterations(at, gate.StretchEnd(size), free);
    at = after;
    gate.CountFree(done);
    return done > 0;
}

}  // namespace detail

// EUC-JP to Shift-JIS, from `source` into `target` (at least as long, not overlapping it).
// Half-width katakana (0x8E and its byte) become their single byte and JIS X 0212 characters
// (0x8F and two bytes) become "〓", so the text can get shorter. Any other byte of 0x80 or more
// starts a pair with whatever byte follows it. The bytes the pass does not reach are copied as
// they are. Returns the result's length.
template <RepairHooks Hooks>
std::size_t EucPass(std::string_view source, std::span<char> target, Hooks& hooks) {
    const std::uint8_t* const s = detail::Bytes(source);
    std::uint8_t* const t = detail::Bytes(target);
    const auto size = static_cast<CopyIndex>(source.size());
    IterationGate<Hooks> gate(hooks);
    // Every ASCII byte ends an iteration: alone, or as the second byte of a pair.
    const auto iterations = [s, t, size](detail::ReadWrite from, CopyIndex limit, long free) {
        return detail::EucIterations(s, t, size, from, limit, free);
    };
    detail::AfterAsciiAhead ahead(s, t, size, iterations);
    detail::ReadWrite at =
        detail::RunPassAhead(gate, ahead, detail::ReadWrite{}, size, detail::AheadEnd(gate.Bound(), size));
    while (at.r < size) {
        if (detail::TakeFreeIterations(gate, iterations, at, size)) continue;
        const std::uint8_t c1 = s[at.r];
        if (c1 < 0x80) {
            if (!gate.Reaches(at.r, true, 1)) break;
        } else {
            // A pair at the text's last byte would reach past its end.
            if (at.r + 1 >= size) break;
            if (at.r >= gate.Bound() - 2) {
                // So near L's end that only a valid two-byte character still fits.
                const std::uint8_t c2 = s[at.r + 1];
                const bool valid = (c1 == kSingleShift2 && IsEucKanaByte(c2)) ||
                                   (IsEucCharByte(c1) && IsEucCharByte(c2));
                if (!gate.Reaches(at.r, valid, 2)) break;
            }
        }
        gate.Pump();
        at = iterations(at, size, 1).first;
    }
    return detail::JoinUnreachedTail(source, target, at.r, at.w);
}

// The same on a text that is its own working copy: converts a copy of it into it (for callers
// that hold the text alone, such as the tests).
template <RepairHooks Hooks>
std::size_t EucPass(std::span<char> text, Hooks& hooks) {
    const std::string source(text.data(), text.size());
    return EucPass(std::string_view(source), text, hooks);
}

// The designations that the first JIS pass follows. Two-byte mode converts every pair,
// one-byte mode leaves bytes as they are, katakana mode (after ESC ( I) lifts the JIS X 0201
// katakana bytes to their Shift-JIS values.
enum class JisMode { kOneByte, kTwoByte, kKatakana };

namespace detail {

// Where the first JIS pass stands, and in which mode.
struct JisModeAt {
    CopyIndex p = 0;
    JisMode mode = JisMode::kOneByte;
    CopyIndex read() const { return p; }
};

// The mode that the designation at the ESC at `at` sets (its bytes are all in the text).
inline JisMode DesignatedMode(const std::uint8_t* s, CopyIndex at, JisMode current) {
    if (s[at + 1] == '$') return JisMode::kTwoByte;
    if (s[at + 1] == '(') return s[at + 2] == 'I' ? JisMode::kKatakana : JisMode::kOneByte;
    return current;
}

// Whether the ESC at `at` designates katakana: its final byte "I" lies in the katakana range
// itself, so the iteration steps over it.
inline bool DesignatesKatakana(const std::uint8_t* s, CopyIndex at) { return s[at + 1] == '(' && s[at + 2] == 'I'; }

// The bytes that the iteration at `at` covers, when they are all in the text: after ESC $ (or
// any ESC in two-byte mode) and ESC ( I three, after another ESC two, a pair in two-byte mode,
// else one.
inline CopyIndex FirstJisIterationBytes(const std::uint8_t* s, JisModeAt at) {
    if (s[at.p] != kEscape) return at.mode == JisMode::kTwoByte ? 2 : 1;
    return DesignatedMode(s, at.p, at.mode) == JisMode::kTwoByte || DesignatesKatakana(s, at.p) ? 3 : 2;
}

// One iteration of the first JIS pass at `at`, whose bytes are all in the text: a designation
// at an ESC (its pair after ESC $ converted), else a pair converted, a byte kept, or a katakana
// byte lifted. The ESC of a designation stays for the second pass, and so do the bytes after
// it that are not converted.
inline JisModeAt FirstJisStep(const std::uint8_t* s, std::uint8_t* t, JisModeAt at) {
    const auto convertPair = [s, t](CopyIndex from) {
        const BytePair sjis = kJisPairs(s[from], s[from + 1]);
        t[from] = sjis.first;
        t[from + 1] = sjis.second;
    };
    const std::uint8_t c = s[at.p];
    if (c == kEscape) {
        const JisMode next = DesignatedMode(s, at.p, at.mode);
        t[at.p] = kEscape;
        if (next == JisMode::kTwoByte) {
            convertPair(at.p + 1);
            return {at.p + 3, next};
        }
        t[at.p + 1] = s[at.p + 1];
        if (!DesignatesKatakana(s, at.p)) return {at.p + 2, next};
        t[at.p + 2] = s[at.p + 2];
        return {at.p + 3, next};
    }
    if (at.mode == JisMode::kTwoByte) {
        convertPair(at.p);
        return {at.p + 2, at.mode};
    }
    t[at.p] = at.mode == JisMode::kKatakana && IsJisKanaByte(c) ? static_cast<std::uint8_t>(c + 0x80) : c;
    return {at.p + 1, at.mode};
}

// The first JIS pass's iterations from `at` (at most `free` of them) that start before
// `limit`, each with its bytes in the text; the state after them and their count. Runs of
// one-byte text are copied whole and eight pairs converted at once.
inline std::pair<JisModeAt, long> FirstJisIterations(const std::uint8_t* s, std::uint8_t* t, CopyIndex size,
                                                     JisModeAt at, CopyIndex limit, long free) {
    long done = 0;
    while (done < free && at.p < limit) {
        const bool escape = s[at.p] == kEscape;
        if (escape && at.p + 2 >= size) break;
        if (!escape && at.mode == JisMode::kOneByte) {
            // A run of bytes that one-byte mode keeps, up to the next ESC.
            const CopyIndex run = std::min<CopyIndex>(free - done, limit - at.p);
            const void* next = std::memchr(s + at.p, kEscape, static_cast<std::size_t>(run));
            const CopyIndex plain = next ? static_cast<const std::uint8_t*>(next) - (s + at.p) : run;
            std::memcpy(t + at.p, s + at.p, static_cast<std::size_t>(plain));
            at.p += plain;
            done += static_cast<long>(plain);
            continue;
        }
        if (!escape && at.mode == JisMode::kTwoByte && done + 8 <= free &&
            at.p + static_cast<CopyIndex>(blocks::kSize) <= limit) {
            // Up to eight pairs at once, as far as the next ESC where a pair would start.
            const auto pairs = static_cast<CopyIndex>(blocks::JisPairsToShiftJis(s + at.p, t + at.p));
            done += static_cast<long>(pairs);
            at.p += 2 * pairs;
            continue;
        }
        at = FirstJisStep(s, t, at);
        ++done;
    }
    return {at, done};
}

// The first JIS pass's part in running ahead: a stretch starts after an LF, in one-byte mode,
// as a text that designates ASCII before each line break has it. The pass writes every byte
// where it reads it, so a stretch's result is in place at once; its last iterations are those
// whose bytes lie wholly within it.
class FirstJisAhead {
public:
    using State = JisModeAt;
    FirstJisAhead(const std::uint8_t* s, std::uint8_t* t, CopyIndex size) : s_(s), t_(t), size_(size) {}

    std::optional<State> StartAfter(CopyIndex at) const {
        const void* lf = std::memchr(s_ + at, '\n', static_cast<std::size_t>(size_ - at));
        if (!lf) return std::nullopt;
        return State{static_cast<const std::uint8_t*>(lf) - s_ + 1, JisMode::kOneByte};
    }
    std::pair<State, long> Run(std::size_t, const State& start, CopyIndex until) const {
        // An iteration covers at most three bytes.
        auto [at, done] = FirstJisIterations(s_, t_, size_, start, until - 2, std::numeric_limits<long>::max());
        while (at.p < until && at.p + FirstJisIterationBytes(s_, at) <= until) {
            at = FirstJisStep(s_, t_, at);
            ++done;
        }
        return {at, done};
    }
    State Settle(std::size_t, const State&, const State&, const State& end) const { return end; }
    State Replay(const State& real, long iterations) const {
        return FirstJisIterations(s_, t_, size_, real, size_, iterations).first;
    }
    static bool Resumes(const State& real, const State& expected) {
        return real.p == expected.p && real.mode == expected.mode;
    }

private:
    const std::uint8_t* s_;
    std::uint8_t* t_;
    CopyIndex size_;
};

}  // namespace detail

// ISO-2022-JP to Shift-JIS, first part, from `source` into `target` (as long, not overlapping
// it): converts the two-byte text and leaves every escape sequence for the second pass to
// remove. The ESC of a designation is recognised only where an iteration starts; an ESC taken
// into a pair is converted like any other byte. The two bytes after ESC $ are converted as a
// pair too (the second pass removes them with the ESC), and after ESC ( the next iteration
// starts at the designation's final byte, which one-byte mode leaves as it is. Every byte
// the pass does not change, or does not reach, is copied as it is.
template <RepairHooks Hooks>
void FirstJisPass(std::string_view source, std::span<char> target, Hooks& hooks) {
    const std::uint8_t* const s = detail::Bytes(source);
    std::uint8_t* const t = detail::Bytes(target);
    const auto size = static_cast<CopyIndex>(source.size());
    IterationGate<Hooks> gate(hooks);
    detail::FirstJisAhead ahead(s, t, size);
    detail::JisModeAt at =
        detail::RunPassAhead(gate, ahead, detail::JisModeAt{}, size, detail::AheadEnd(gate.Bound(), size));
    const auto iterations = [s, t, size](detail::JisModeAt from, CopyIndex limit, long free) {
        return detail::FirstJisIterations(s, t, size, from, limit, free);
    };
    while (at.p < size) {
        if (detail::TakeFreeIterations(gate, iterations, at, size)) continue;
        if (s[at.p] == kEscape) {
            // A whole escape sequence is three bytes, so every one that the text holds starts
            // before L - 2: no valid character here that reaches further.
            if (!gate.Reaches(at.p, false, 3) || at.p + 1 >= size) break;
            if (at.p + 2 >= size) {
                // ESC and one byte end the text: in two-byte mode the pair after the ESC would
                // reach past it; otherwise the iteration steps on to the last byte.
                JisMode next = at.mode;
                if (s[at.p + 1] == '$') next = JisMode::kTwoByte;
                if (s[at.p + 1] == '(') next = JisMode::kOneByte;
                if (next == JisMode::kTwoByte) break;
                gate.Pump();
                t[at.p] = s[at.p];
                t[at.p + 1] = s[at.p + 1];
                at = {at.p + 2, next};
                continue;
            }
        } else if (at.mode == JisMode::kTwoByte) {
            if (at.p + 1 >= size) break;
            if (at.p >= gate.Bound() - 2) {
                // So near L's end that only a valid character still fits.
                const bool valid = IsJisCharByte(s[at.p]) && IsJisCharByte(s[at.p + 1]);
                if (!gate.Reaches(at.p, valid, 2)) break;
            }
        } else if (!gate.Reaches(at.p, true, 1)) {
            break;
        }
        gate.Pump();
        at = detail::FirstJisStep(s, t, at);
    }
    detail::JoinUnreachedTail(source, target, at.p, at.p);
}

// The same on a text that is its own working copy: converts a copy of it into it (for callers
// that hold the text alone, such as the tests).
template <RepairHooks Hooks>
void FirstJisPass(std::span<char> text, Hooks& hooks) {
    const std::string source(text.data(), text.size());
    FirstJisPass(std::string_view(source), text, hooks);
}

namespace detail {

// The second JIS pass's part in running ahead, on the text it shortens in place: a stretch
// starts after an LF, as a text whose escape sequences never hold a line break has it. Its
// result goes to a buffer of its own first, so that the text of a stretch not yet settled stays
// as it was for a replay; settling copies it into place. There is a place for the result of
// every stretch that stretches of `sizes` can make of the text.
class SecondJisAhead {
public:
    using State = ReadWrite;
    SecondJisAhead(std::uint8_t* t, CopyIndex size, const AheadSizes& sizes)
        : t_(t), size_(size), results_(sizes.stretch > 0 ? static_cast<std::size_t>(size / sizes.stretch) + 2 : 0) {}

    std::optional<State> StartAfter(CopyIndex at) const {
        const void* lf = std::memchr(t_ + at, '\n', static_cast<std::size_t>(size_ - at));
        if (!lf) return std::nullopt;
        const CopyIndex start = static_cast<const std::uint8_t*>(lf) - t_ + 1;
        return State{start, start};
    }
    std::pair<State, long> Run(std::size_t k, const State& start, CopyIndex until) {
        results_[k] = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(until - start.r));
        std::uint8_t* const kept = results_[k].get();
        CopyIndex r = start.r;
        CopyIndex w = 0;
        long done = 0;
        while (r < until) {
            // A run of kept bytes, one iteration each, then an ESC with the two bytes after it.
            const void* escape = std::memchr(t_ + r, kEscape, static_cast<std::size_t>(until - r));
            const CopyIndex run = escape ? static_cast<const std::uint8_t*>(escape) - (t_ + r) : until - r;
            std::memcpy(kept + w, t_ + r, static_cast<std::size_t>(run));
            r += run;
            w += run;
            done += static_cast<long>(run);
            if (r < until) {
                r = std::min(r + 3, size_);
                ++done;
            }
        }
        return {{r, w}, done};
    }
    State Settle(std::size_t k, const State&, const State& real, const State& end) {
        if (end.w > 0) std::memcpy(t_ + real.w, results_[k].get(), static_cast<std::size_t>(end.w));
        results_[k].reset();
        return {end.r, real.w + end.w};
    }
    State Replay(const State& real, long iterations) const {
        State at = real;
        for (long i = 0; i < iterations; ++i) at = Step(t_, size_, at);
        return at;
    }
    static bool Resumes(const State& real, const State& expected) { return real.r == expected.r; }

    // One iteration: an ESC goes with the two bytes after it, any other byte is kept.
    static State Step(std::uint8_t* t, CopyIndex size, State at) {
        if (t[at.r] == kEscape) return {at.r + 3 < size ? at.r + 3 : size, at.w};
        t[at.w] = t[at.r];
        return {at.r + 1, at.w + 1};
    }

private:
    std::uint8_t* t_;
    CopyIndex size_;
    std::vector<std::unique_ptr<std::uint8_t[]>> results_;
};

}  // namespace detail

// ISO-2022-JP to Shift-JIS, second part: removes every ESC together with the two bytes after
// it, whatever they have become. The position p counts in the shortened text: it stays put
// when a sequence goes, and the pass runs while p < L - 2 and bytes remain, so it reaches the
// end of the copy once a sequence has gone, and stops two bytes short before that. Returns the
// text's new length.
template <RepairHooks Hooks>
std::size_t SecondJisPass(std::span<char> text, Hooks& hooks) {
    std::uint8_t* const t = detail::Bytes(text);
    const auto size = static_cast<CopyIndex>(text.size());
    IterationGate<Hooks> gate(hooks);
    using State = detail::SecondJisAhead::State;
    State at;
    {
        // Every stretch reads behind L - 2, so the shortened text's p stays there too.
        detail::SecondJisAhead ahead(t, size, gate.Ahead());
        at = detail::RunPassAhead(gate, ahead, State{}, size, detail::AheadEnd(gate.Bound(), size));
    }
    CopyIndex read = at.r;
    CopyIndex write = at.w;  // p
    while (write < gate.Bound() - 2 && read < size) {
        if (const long free = gate.FreeIterations(); free > 0) {
            // Each byte kept is one iteration, and so is each escape sequence removed.
            const CopyIndex bound = gate.Bound();
            long done = 0;
            while (done < free && write < bound - 2 && read < size) {
                const CopyIndex kept = detail::KeepUpToSixteen(t, read, size, write, bound, free - done);
                write += kept;
                read += kept;
                done += static_cast<long>(kept);
                if (kept == 16 || done >= free || write >= bound - 2 || read >= size) continue;
                const State after = detail::SecondJisAhead::Step(t, size, {read, write});
                read = after.r;
                write = after.w;
                ++done;
            }
            gate.CountFree(done);
            continue;
        }
        gate.Pump();
        const State after = detail::SecondJisAhead::Step(t, size, {read, write});
        read = after.r;
        write = after.w;
    }
    return detail::JoinUnreachedTail(text, read, write);
}

}  // namespace velmora::coderepair
