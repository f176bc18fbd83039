#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// What the fuzz targets share: a checked condition that stops the run with a message libFuzzer
// keeps next to the input, the reference rules the targets compare the program with (written
// apart from the program's own code, so a shared mistake cannot hide), and the random piece
// sizes in which a stream is fed.
namespace velmora::fuzz {

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.c_str());
    std::abort();
}

inline void Check(bool condition, const char* what, const std::string& detail = {}) {
    if (!condition) Fail(what, detail);
}

// The code page 932 pair rule: a lead byte followed by a trail byte is one character.
inline bool ReferenceLead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool ReferenceTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Where characters begin, found by a walk from the start; the text's end counts as one.
inline std::vector<bool> ReferenceBoundaries(std::string_view text) {
    std::vector<bool> boundary(text.size() + 1, false);
    std::size_t i = 0;
    while (i < text.size()) {
        boundary[i] = true;
        const bool pair = ReferenceLead(static_cast<unsigned char>(text[i])) &&
                          i + 1 < text.size() &&
                          ReferenceTrail(static_cast<unsigned char>(text[i + 1]));
        i += pair ? 2 : 1;
    }
    boundary[text.size()] = true;
    return boundary;
}

// Document text by the loading rule, byte by byte: NUL bytes dropped as if absent, then CR LF
// kept and a lone CR or a lone LF made CR LF.
inline std::string ReferenceNormalized(std::string_view bytes) {
    std::string withoutNul;
    for (char c : bytes)
        if (c != '\0') withoutNul += c;
    std::string text;
    for (std::size_t i = 0; i < withoutNul.size(); ++i) {
        const char c = withoutNul[i];
        if (c == '\r') {
            text += "\r\n";
            if (i + 1 < withoutNul.size() && withoutNul[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

// Piece sizes for feeding a stream: mostly small, so pieces end anywhere (inside a CR LF, a
// character, a key), now and then longer than the sixteen-byte blocks of the fast paths.
class PieceSizes {
public:
    explicit PieceSizes(std::uint32_t seed) : random_(seed) {}
    std::size_t Next() {
        const std::uint32_t r = static_cast<std::uint32_t>(random_());
        return (r & 7) == 0 ? 16 + (r >> 3) % 100 : 1 + (r >> 3) % 20;
    }

private:
    std::minstd_rand random_;
};

inline std::string Hex(std::string_view bytes) {
    std::string out;
    char digits[4];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", b);
        out += digits;
    }
    return out;
}

}  // namespace velmora::fuzz
