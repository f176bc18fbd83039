#pragma once

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Work on blocks of 16 bytes that the text loops use to pass over what needs no work: the one
// place of the program's SIMD code. Each helper has a plain twin that gives the same result on
// every machine; the SSE2 form is used where the compiler offers it, and the tests compare the
// two, so the plain forms are built and checked everywhere.
namespace velmora::blocks {

constexpr std::size_t kSize = 16;

// The positions of the line-break bytes and of NUL in a block: bit i stands for byte i.
struct BreakBits {
    unsigned cr = 0;
    unsigned lf = 0;
    unsigned nul = 0;
    bool operator==(const BreakBits&) const = default;
};

inline BreakBits BreakBitsPlain(const char* block) {
    BreakBits bits;
    for (std::size_t i = 0; i < kSize; ++i) {
        const unsigned bit = 1u << i;
        if (block[i] == '\r') bits.cr |= bit;
        if (block[i] == '\n') bits.lf |= bit;
        if (block[i] == '\0') bits.nul |= bit;
    }
    return bits;
}

// Bit i set where block[i] == c.
inline unsigned EqualBitsPlain(const char* block, char c) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < kSize; ++i)
        if (block[i] == c) bits |= 1u << i;
    return bits;
}

#if defined(__SSE2__)
inline unsigned EqualBitsSse2(__m128i block, char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}

inline BreakBits BreakBitsSse2(const char* block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    return {EqualBitsSse2(bytes, '\r'), EqualBitsSse2(bytes, '\n'), EqualBitsSse2(bytes, '\0')};
}

inline unsigned EqualBitsSse2(const char* block, char c) {
    return EqualBitsSse2(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)), c);
}
#endif

inline BreakBits BreakBitsOf(const char* block) {
#if defined(__SSE2__)
    return BreakBitsSse2(block);
#else
    return BreakBitsPlain(block);
#endif
}

inline unsigned EqualBits(const char* block, char c) {
#if defined(__SSE2__)
    return EqualBitsSse2(block, c);
#else
    return EqualBitsPlain(block, c);
#endif
}

// Up to four ranges of byte values: [low[i], low[i] + span[i]] for i below `count`.
struct ByteRanges {
    static constexpr unsigned kMost = 4;
    unsigned count = 0;
    unsigned char low[kMost] = {};
    unsigned char span[kMost] = {};
};

// Bit i set where block[i] lies in one of the ranges.
inline unsigned RangeBitsPlain(const char* block, const ByteRanges& ranges) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < kSize; ++i)
        for (unsigned r = 0; r < ranges.count; ++r)
            if (static_cast<unsigned char>(static_cast<unsigned char>(block[i]) - ranges.low[r]) <=
                ranges.span[r])
                bits |= 1u << i;
    return bits;
}

// The bytes of a block by their part in code page 932 characters: those that can begin a
// two-byte character, those that can end one, and the line-break bytes. Bit i stands for byte i.
struct CharClassBits {
    unsigned lead = 0;
    unsigned trail = 0;
    unsigned cr = 0;
    unsigned lf = 0;
    bool operator==(const CharClassBits&) const = default;
};

inline CharClassBits CharClassBitsPlain(const char* block) {
    CharClassBits bits;
    for (std::size_t i = 0; i < kSize; ++i) {
        const auto b = static_cast<unsigned char>(block[i]);
        const unsigned bit = 1u << i;
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) bits.lead |= bit;
        if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC)) bits.trail |= bit;
        if (b == '\r') bits.cr |= bit;
        if (b == '\n') bits.lf |= bit;
    }
    return bits;
}

// Whether a block needs no change as document text: no NUL, and every LF directly after a CR
// (`crBefore`: the byte before the block is a CR). A CR in the last byte waits for the next
// block's first.
inline bool OnlyCrLfPairs(const BreakBits& bits, bool crBefore) {
    return bits.nul == 0 && bits.lf == (((bits.cr << 1) & 0xFFFFu) | (crBefore ? 1u : 0u));
}

// One pair of JIS X 0208 bytes to its Shift-JIS pair at `to`, by the pair rule's arithmetic below.
inline void JisPairToShiftJisPlain(unsigned j1, unsigned j2, unsigned char* to) {
    to[0] = static_cast<unsigned char>((j1 + 1) / 2 + (j1 < 0x5F ? 0x70 : 0xB0));
    to[1] = static_cast<unsigned char>(j2 + ((j1 & 1) == 0 ? 0x7E : j2 < 0x60 ? 0x1F : 0x20));
}

// Eight pairs of JIS X 0208 bytes (16 bytes at `from`) to their Shift-JIS pairs by the pair
// rule's arithmetic, written to the 16 bytes at `to` (which do not overlap them); returns how
// many of the pairs come before the first pair that starts with an ESC (0x1B), which are the
// ones converted: the bytes written after them are unspecified. Each pair (j1, j2) becomes
//     first  = (j1 + 1) / 2 + (j1 < 0x5F ? 0x70 : 0xB0)
//     second = j2 + (j1 even ? 0x7E : j2 < 0x60 ? 0x1F : 0x20)
// cut to eight bits.
inline unsigned JisPairsToShiftJisPlain(const unsigned char* from, unsigned char* to) {
    unsigned pairs = 0;
    for (; pairs < kSize / 2 && from[2 * pairs] != 0x1B; ++pairs)
        JisPairToShiftJisPlain(from[2 * pairs], from[2 * pairs + 1], to + 2 * pairs);
    return pairs;
}

// What a step over a block of EUC-JP did: the bytes it read, which are also the bytes it
// wrote, and how many of a pass's iterations they stand for (an ASCII byte or a pair each).
// None when it left the block to the byte-by-byte path.
struct EucBlockStep {
    unsigned bytes = 0;
    unsigned iterations = 0;
    bool operator==(const EucBlockStep&) const = default;
};

// The common EUC-JP text to Shift-JIS: the iterations that start in the 16 bytes at `from`
// (read from where an iteration starts), written to `to` (which does not overlap them), as far
// as each is an ASCII byte or a pair of two bytes from 0xA1 to 0xFE within the sixteen. The
// first other one is left to the byte-by-byte path. Such a pair (c1, c2) is the JIS pair
// (c1 - 0x80, c2 - 0x80), converted as above; ASCII is copied. The bytes written after those
// read are unspecified.
inline EucBlockStep EucBlockToShiftJisPlain(const unsigned char* from, unsigned char* to) {
    const auto paired = [](unsigned char c) { return c >= 0xA1 && c <= 0xFE; };
    EucBlockStep step;
    while (step.bytes < kSize) {
        const unsigned at = step.bytes;
        if (from[at] < 0x80) {
            to[at] = from[at];
            ++step.bytes;
        } else if (paired(from[at]) && at + 1 < kSize && paired(from[at + 1])) {
            JisPairToShiftJisPlain(from[at] - 0x80u, from[at + 1] - 0x80u, to + at);
            step.bytes += 2;
        } else {
            break;
        }
        ++step.iterations;
    }
    return step;
}

// The number of set bits of a block's mask (16 bits). std::popcount becomes a library call
// where the build assumes no popcount instruction; this stays a few inline operations.
inline unsigned BitCount(unsigned bits) {
    bits = bits - ((bits >> 1) & 0x5555u);
    bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
    bits = (bits + (bits >> 4)) & 0x0F0Fu;
    return (bits + (bits >> 8)) & 0x1Fu;
}

#if defined(__SSE2__)
// The pair rule on bytes in 8-bit lanes: `first` as if every byte started a pair, `second` as if
// every byte ended one whose first byte is the byte before it.
struct PairRuleLanes {
    __m128i first;
    __m128i second;
};

// Where the unsigned byte is at most `limit`.
inline __m128i AtMost(__m128i bytes, char limit) {
    return _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(limit)), bytes);
}

inline PairRuleLanes PairRuleOnLanes(__m128i j) {
    const __m128i belowRow = AtMost(j, 0x5E);
    const __m128i rowOffset =
        _mm_sub_epi8(_mm_set1_epi8(static_cast<char>(0xB0)), _mm_and_si128(belowRow, _mm_set1_epi8(0x40)));
    const __m128i first = _mm_add_epi8(_mm_avg_epu8(j, _mm_setzero_si128()), rowOffset);
    const __m128i before = _mm_slli_si128(j, 1);
    const __m128i odd = _mm_cmpeq_epi8(_mm_and_si128(before, _mm_set1_epi8(1)), _mm_set1_epi8(1));
    const __m128i lowCell = AtMost(j, 0x5F);
    const __m128i oddOffset = _mm_sub_epi8(_mm_set1_epi8(0x20), _mm_and_si128(lowCell, _mm_set1_epi8(1)));
    const __m128i cellOffset = _mm_or_si128(_mm_and_si128(odd, oddOffset), _mm_andnot_si128(odd, _mm_set1_epi8(0x7E)));
    return {first, _mm_add_epi8(j, cellOffset)};
}

// Bit i of `bits` (16 bits) as byte i: 0xFF where set.
inline __m128i ByteMaskOf(unsigned bits) {
    const __m128i select = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    // The low byte of `bits` into bytes 0 to 7, the high byte into bytes 8 to 15.
    __m128i spread = _mm_cvtsi32_si128(static_cast<int>(bits));
    spread = _mm_unpacklo_epi8(spread, spread);
    spread = _mm_unpacklo_epi16(spread, spread);
    spread = _mm_unpacklo_epi32(spread, spread);
    return _mm_cmpeq_epi8(_mm_and_si128(spread, select), select);
}

// Where the unsigned byte lies in [low, high].
inline __m128i Within(__m128i bytes, unsigned char low, unsigned char high) {
    const __m128i above = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(low)));
    return AtMost(above, static_cast<char>(high - low));
}

inline unsigned RangeBitsSse2(const char* block, const ByteRanges& ranges) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    __m128i within = _mm_setzero_si128();
    for (unsigned r = 0; r < ranges.count; ++r)
        within = _mm_or_si128(within,
                              Within(bytes, ranges.low[r],
                                     static_cast<unsigned char>(ranges.low[r] + ranges.span[r])));
    return static_cast<unsigned>(_mm_movemask_epi8(within));
}

inline CharClassBits CharClassBitsSse2(const char* block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    const auto bitsOf = [](__m128i lanes) {
        return static_cast<unsigned>(_mm_movemask_epi8(lanes));
    };
    return {bitsOf(_mm_or_si128(Within(bytes, 0x81, 0x9F), Within(bytes, 0xE0, 0xFC))),
            bitsOf(_mm_or_si128(Within(bytes, 0x40, 0x7E), Within(bytes, 0x80, 0xFC))),
            EqualBitsSse2(bytes, '\r'), EqualBitsSse2(bytes, '\n')};
}

inline unsigned JisPairsToShiftJisSse2(const unsigned char* from, unsigned char* to) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const unsigned escapes =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x1B)))) & 0x5555u;
    const PairRuleLanes rule = PairRuleOnLanes(bytes);
    const __m128i firsts = ByteMaskOf(0x5555u);
    const __m128i pairs = _mm_or_si128(_mm_and_si128(firsts, rule.first), _mm_andnot_si128(firsts, rule.second));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), pairs);
    return escapes == 0 ? 8 : static_cast<unsigned>(std::countr_zero(escapes)) / 2;
}

inline EucBlockStep EucBlockToShiftJisSse2(const unsigned char* from, unsigned char* to) {
    // Most texts that stop a block at once start with a single shift: no need to look further.
    if (from[0] >= 0x80 && (from[0] < 0xA1 || from[0] == 0xFF)) return {};
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    // As signed bytes, the JIS values of 0xA1 to 0xFE are 0x21 to 0x7E and ASCII is negative.
    const __m128i j = _mm_xor_si128(bytes, _mm_set1_epi8(static_cast<char>(0x80)));
    const unsigned ascii = ~static_cast<unsigned>(_mm_movemask_epi8(bytes)) & 0xFFFFu;
    const unsigned paired = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpgt_epi8(j, _mm_set1_epi8(0x20)), _mm_cmplt_epi8(j, _mm_set1_epi8(0x7F)))));
    // In each run of paired bytes the first bytes stand at even distances from the run's start.
    // Adding a run's lowest bit clears the run: that sorts the runs by the parity of their start.
    const unsigned starts = paired & ~(paired << 1);
    const unsigned evenRuns = paired & ~(paired + (starts & 0x5555u));
    const unsigned firsts = (evenRuns & 0x5555u) | (paired & ~evenRuns & 0xAAAAu);
    // The block is taken up to its first byte of another kind, or to a first byte whose second
    // is not paired or not among the sixteen.
    const unsigned other = ~(ascii | paired) & 0xFFFFu;
    const unsigned lonely = firsts & ~(paired >> 1);
    const unsigned end = static_cast<unsigned>(std::countr_zero(other | lonely | 0x10000u));
    if (end == 0) return {};
    const unsigned read = (1u << end) - 1;
    const PairRuleLanes rule = PairRuleOnLanes(j);
    const __m128i firstMask = ByteMaskOf(firsts);
    const __m128i secondMask = _mm_slli_si128(firstMask, 1);
    const __m128i converted = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(firstMask, rule.first), _mm_and_si128(secondMask, rule.second)),
        _mm_andnot_si128(_mm_or_si128(firstMask, secondMask), bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), converted);
    return {end, BitCount((ascii | firsts) & read)};
}
#endif

inline unsigned JisPairsToShiftJis(const unsigned char* from, unsigned char* to) {
#if defined(__SSE2__)
    return JisPairsToShiftJisSse2(from, to);
#else
    return JisPairsToShiftJisPlain(from, to);
#endif
}

inline CharClassBits CharClassBitsOf(const char* block) {
#if defined(__SSE2__)
    return CharClassBitsSse2(block);
#else
    return CharClassBitsPlain(block);
#endif
}

inline EucBlockStep EucBlockToShiftJis(const unsigned char* from, unsigned char* to) {
#if defined(__SSE2__)
    return EucBlockToShiftJisSse2(from, to);
#else
    return EucBlockToShiftJisPlain(from, to);
#endif
}

inline unsigned RangeBits(const char* block, const ByteRanges& ranges) {
#if defined(__SSE2__)
    return RangeBitsSse2(block, ranges);
#else
    return RangeBitsPlain(block, ranges);
#endif
}

// Asks for the cache line that holds `p` ahead of its use, where the machine offers it.
inline void Prefetch(const char* p) {
#if defined(__SSE2__)
    _mm_prefetch(p, _MM_HINT_T0);
#else
    (void)p;
#endif
}

// The index of the lowest set bit; `bits` is not 0.
inline unsigned LowestBit(unsigned bits) { return static_cast<unsigned>(std::countr_zero(bits)); }

}  // namespace velmora::blocks
