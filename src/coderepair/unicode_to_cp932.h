#pragma once

#include <cstdint>

// Unicode to code page 932 as the Windows converter writes it, for the UTF-8 and UTF-16 repairs.
namespace velmora::coderepair {

// The code page 932 form of one character: one byte, two bytes, or none.
struct Cp932Form {
    std::uint8_t length;  // 0 when the code page cannot hold the character
    std::uint8_t bytes[2];
};

// The table of every character of the Basic Multilingual Plane, built once from ICU's Windows
// converter without its fallbacks: where several byte pairs decode to one character it picks
// JIS X 0208 first, then NEC row 13, then the IBM extensions. 0x00 to 0x7F stay ASCII (ICU's
// table rotates three control codes), and the characters that JIS-standard converters give
// where code page 932 has its own (the wave dash, the minus sign, the cent sign and the like)
// take the bytes of their code page 932 twins; the yen sign and the overline become 0x5C and
// 0x7E, as the Windows converter writes them. A character whose bytes would read back as
// another (the private-use U+F86F, which ICU writes as the bytes of "№") has no form. No
// character beyond the plane has a form.
class UnicodeToCp932 {
  public:
    static const UnicodeToCp932& Get();

    // "〓" as OrGetaMark gives it.
    static constexpr std::uint16_t kGetaForm = 0x81AC;

    Cp932Form operator()(char32_t c) const {
        if (c > 0xFFFF) return {};
        const std::uint16_t v = forms_[c];
        if (v == kNone) return {};
        if (v < 0x100) return {1, {static_cast<std::uint8_t>(v), 0}};
        return {2, {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}};
    }

    // The form of a character of the plane as one number for the repair's inner loop: a single
    // byte as itself, a pair as lead * 256 + trail, and "〓" (0x81AC) where there is none.
    std::uint16_t OrGetaMark(char32_t c) const {
        const std::uint16_t v = forms_[c];
        return v == kNone ? kGetaForm : v;
    }

  private:
    UnicodeToCp932();
    // A single byte is stored as itself, a pair as lead * 256 + trail; 0xFFFF is no lead.
    static constexpr std::uint16_t kNone = 0xFFFF;
    std::uint16_t forms_[0x10000];
};

}  // namespace velmora::coderepair
