#include "viewer/layout/display_char.h"

#include "viewer/cp932.h"

namespace velmora {

const DisplayTable& DisplayTable::Get() {
    static const DisplayTable table;
    return table;
}

DisplayTable::DisplayTable() {
    const cp932::Table& table = cp932::Table::Get();
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        DisplayChar& ch = singles_[b];
        if (b == '\t') {
            ch = {u'\u2192', 1, true, false};
        } else if (b == '\r') {
            ch = {u'\u2190', 1, false, true};
        } else if (b == '\n') {
            ch = {u'\u2193', 1, false, true};
        } else if (b < 0x20) {
            // The Unicode control pictures sit at U+2400 + the control code; DEL has U+2421.
            ch = {static_cast<char16_t>(0x2400 + b), 1, false, true};
        } else if (b == 0x7F) {
            ch = {u'\u2421', 1, false, true};
        } else if (const auto c = table.Single(byte)) {
            ch = {*c, 1, false, false};
        } else {
            ch = {cp932::kReplacementMark, 1, false, true};
        }
    }
    // A pair entry of one byte means "not a pair": the lead byte stands alone.
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            DisplayChar& ch = pairs_[(lead << 8) | trail];
            if (!cp932::IsLeadByte(static_cast<std::uint8_t>(lead)) ||
                !cp932::IsTrailByte(static_cast<std::uint8_t>(trail))) {
                ch = {u' ', 1, false, false};
            } else if (const auto c = table.Pair(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail))) {
                ch = {*c, 2, false, false};
            } else {
                ch = {cp932::kReplacementMark, 2, false, true};
            }
        }
    }
}

CharClass CharClassOf(char16_t c) {
    if (c == u' ' || c == u'\t' || c == u'\u3000') return CharClass::Blank;
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_')
        return CharClass::AsciiWord;
    if ((c >= u'\uFF10' && c <= u'\uFF19') || (c >= u'\uFF21' && c <= u'\uFF3A') || (c >= u'\uFF41' && c <= u'\uFF5A'))
        return CharClass::FullWidthWord;
    // The iteration marks and the kanji zero belong with the kanji they follow.
    if ((c >= u'\u4E00' && c <= u'\u9FFF') || (c >= u'\u3400' && c <= u'\u4DBF') ||
        (c >= u'\uF900' && c <= u'\uFAFF') || (c >= u'\u3005' && c <= u'\u3007'))
        return CharClass::Kanji;
    if (c >= u'\u3041' && c <= u'\u309F') return CharClass::Hiragana;
    // The prolonged sound mark (U+30FC) is inside the katakana block; half-width katakana too.
    if ((c >= u'\u30A1' && c <= u'\u30FF') || (c >= u'\uFF66' && c <= u'\uFF9F')) return CharClass::Katakana;
    return CharClass::Other;
}

}  // namespace velmora
