#pragma once

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Tests on blocks of 16 bytes that the text loops use to pass over what needs no work. Each
// test has a plain twin that gives the same bits on every machine; the SSE2 form is used where
// the compiler offers it, and the tests compare the two.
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

// The index of the lowest set bit; `bits` is not 0.
inline unsigned LowestBit(unsigned bits) { return static_cast<unsigned>(std::countr_zero(bits)); }

}  // namespace velmora::blocks
