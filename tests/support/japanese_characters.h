#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/iconv_converter.h"

namespace velmora::testing {

// glibc's converters between UTF-8 and the Japanese encodings. Their EUC-JP, ISO-2022-JP and
// SHIFT_JIS tables give each JIS X 0208 character the same code point, so going through
// Unicode with them pairs each character's forms exactly.
// One converter per direction for the whole run.
inline Iconv& Converter(const char* to, const char* from) {
    static std::map<std::pair<std::string, std::string>, std::unique_ptr<Iconv>> converters;
    auto& converter = converters[{to, from}];
    if (!converter) converter = std::make_unique<Iconv>(to, from);
    return *converter;
}
inline Iconv& EucToUtf8() { return Converter("UTF-8", "EUC-JP"); }
inline Iconv& Utf8ToEuc() { return Converter("EUC-JP", "UTF-8"); }
inline Iconv& Utf8ToIso2022Jp() { return Converter("ISO-2022-JP", "UTF-8"); }
// ISO-2022-JP-3 writes half-width katakana with ESC ( I, and JIS X 0208 with ESC $ B.
inline Iconv& Utf8ToIso2022Jp3() { return Converter("ISO-2022-JP-3", "UTF-8"); }
inline Iconv& Utf8ToShiftJis() { return Converter("SHIFT_JIS", "UTF-8"); }

// The UTF-8 of one character.
inline std::string Utf8Of(char32_t c) {
    std::string utf8;
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return utf8;
}

// One character in UTF-8 and its forms.
struct Character {
    std::string utf8;
    std::string euc;
    std::string jis;
    std::string sjis;
};

// Every character of JIS X 0208 (rows 1 to 84, unassigned cells skipped), then the 63
// half-width katakana, which ISO-2022-JP reaches only with ESC ( I, as ISO-2022-JP-3 writes it.
inline const std::vector<Character>& JapaneseCharacters() {
    static const std::vector<Character> characters = [] {
        std::vector<Character> all;
        const auto add = [&all](const std::string& utf8, Iconv& toJis) {
            all.push_back({utf8, Utf8ToEuc()(utf8).value(), toJis(utf8).value(),
                           Utf8ToShiftJis()(utf8).value()});
        };
        for (int row = 1; row <= 84; ++row) {
            for (int cell = 1; cell <= 94; ++cell) {
                const std::string code{static_cast<char>(0xA0 + row),
                                       static_cast<char>(0xA0 + cell)};
                if (const auto utf8 = EucToUtf8()(code)) add(*utf8, Utf8ToIso2022Jp());
            }
        }
        for (char32_t kana = U'\uFF61'; kana <= U'\uFF9F'; ++kana) {
            add(Utf8Of(kana), Utf8ToIso2022Jp3());
        }
        return all;
    }();
    return characters;
}

}  // namespace velmora::testing
