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

// Whether a block needs no change as document text: no NUL, and every LF directly after a CR
// (`crBefore`: the byte before the block is a CR). A CR in the last byte waits for the next
// block's first.
inline bool OnlyCrLfPairs(const BreakBits& bits, bool crBefore) {
    return bits.nul == 0 && bits.lf == (((bits.cr << 1) & 0xFFFFu) | (crBefore ? 1u : 0u));
}

// Eight pairs of JIS X 0208 bytes (16 bytes) to their Shift-JIS pairs by the pair rule's
// arithmetic, in place, unless an ESC (0x1B) stands where one of the pairs starts; returns
// whether it converted. Each byte pair (j1, j2) becomes
//     first  = (j1 + 1) / 2 + (j1 < 0x5F ? 0x70 : 0xB0)
//     second = j2 + (j1 even ? 0x7E : j2 < 0x60 ? 0x1F : 0x20)
// cut to eight bits.
inline bool JisPairsToShiftJisPlain(unsigned char* block) {
    for (std::size_t i = 0; i < kSize; i += 2)
        if (block[i] == 0x1B) return false;
    for (std::size_t i = 0; i < kSize; i += 2) {
        const unsigned j1 = block[i];
        const unsigned j2 = block[i + 1];
        block[i] = static_cast<unsigned char>((j1 + 1) / 2 + (j1 < 0x5F ? 0x70 : 0xB0));
        block[i + 1] = static_cast<unsigned char>(j2 + ((j1 & 1) == 0 ? 0x7E : j2 < 0x60 ? 0x1F : 0x20));
    }
    return true;
}

#if defined(__SSE2__)
inline bool JisPairsToShiftJisSse2(unsigned char* block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    const __m128i low = _mm_set1_epi16(0xFF);
    const __m128i j1 = _mm_and_si128(bytes, low);
    const __m128i j2 = _mm_srli_epi16(bytes, 8);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(j1, _mm_set1_epi16(0x1B))) != 0) return false;
    const __m128i belowRow = _mm_cmplt_epi16(j1, _mm_set1_epi16(0x5F));
    const __m128i rowOffset = _mm_sub_epi16(_mm_set1_epi16(0xB0), _mm_and_si128(belowRow, _mm_set1_epi16(0x40)));
    const __m128i first = _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(j1, _mm_set1_epi16(1)), 1), rowOffset);
    const __m128i odd = _mm_cmpeq_epi16(_mm_and_si128(j1, _mm_set1_epi16(1)), _mm_set1_epi16(1));
    const __m128i lowCell = _mm_cmplt_epi16(j2, _mm_set1_epi16(0x60));
    const __m128i oddOffset = _mm_sub_epi16(_mm_set1_epi16(0x20), _mm_and_si128(lowCell, _mm_set1_epi16(1)));
    const __m128i cellOffset = _mm_or_si128(_mm_and_si128(odd, oddOffset), _mm_andnot_si128(odd, _mm_set1_epi16(0x7E)));
    const __m128i second = _mm_add_epi16(j2, cellOffset);
    const __m128i pairs = _mm_or_si128(_mm_and_si128(first, low), _mm_slli_epi16(second, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(block), pairs);
    return true;
}
#endif

inline bool JisPairsToShiftJis(unsigned char* block) {
#if defined(__SSE2__)
    return JisPairsToShiftJisSse2(block);
#else
    return JisPairsToShiftJisPlain(block);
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

// The number of set bits of a block's mask (16 bits). std::popcount becomes a library call
// where the build assumes no popcount instruction; this stays a few inline operations.
inline unsigned BitCount(unsigned bits) {
    bits = bits - ((bits >> 1) & 0x5555u);
    bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
    bits = (bits + (bits >> 4)) & 0x0F0Fu;
    return (bits + (bits >> 8)) & 0x1Fu;
}

// The index of the lowest set bit; `bits` is not 0.
inline unsigned LowestBit(unsigned bits) { return static_cast<unsigned>(std::countr_zero(bits)); }

}  // namespace velmora::blocks
