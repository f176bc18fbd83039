#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What the view draws for each character of a code page 932 text. Every character is one
// UTF-16 unit on screen, so a character index of a line is also an index into its display text.
namespace velmora {

struct DisplayChar {
    // What is drawn: the decoded character, a control picture for a control byte, or
    // cp932::kReplacementMark for bytes that form no character.
    char16_t glyph = u' ';
    // Bytes of the document that the character covers: 1 or 2.
    int bytes = 1;
    // A tab advances to the next tab stop; its glyph ("→") stands for it where there are no
    // tab stops, in a row of a list.
    bool tab = false;
    // The glyph stands for bytes that are not a visible character (a control byte, or bytes
    // that form none), and is drawn apart from the text.
    bool mark = false;
};

// The character that begins at `text[pos]`: the one table of how bytes show, for the text view
// and for the rows of the navigation list. A lead byte without a trail byte is one mark of one
// byte, so a mark never takes a CR or LF with it. A lone CR or LF shows as "←" or "↓" (the marks
// that Japanese editors use, in every Japanese face); the other control bytes but the tab show
// as their control pictures, so that none is invisible.
inline DisplayChar DisplayCharAt(std::string_view text, std::size_t pos);

// What every single byte and every lead and trail pair show as, built once from the code page's
// decoding table, so that laying out a line of many megabytes is a plain table walk.
class DisplayTable {
public:
    static const DisplayTable& Get();

    const DisplayChar& Single(std::uint8_t b) const { return singles_[b]; }
    const DisplayChar& Pair(std::uint8_t lead, std::uint8_t trail) const { return pairs_[(lead << 8) | trail]; }

private:
    DisplayTable();
    DisplayChar singles_[256];
    DisplayChar pairs_[65536];
};

inline DisplayChar DisplayCharAt(std::string_view text, std::size_t pos) {
    const DisplayTable& table = DisplayTable::Get();
    const auto b = static_cast<std::uint8_t>(text[pos]);
    if (pos + 1 < text.size()) {
        const DisplayChar& pair = table.Pair(b, static_cast<std::uint8_t>(text[pos + 1]));
        if (pair.bytes == 2) return pair;
    }
    return table.Single(b);
}

// The classes whose runs a double click selects as one word.
enum class CharClass { Blank, AsciiWord, FullWidthWord, Kanji, Hiragana, Katakana, Other };

CharClass CharClassOf(char16_t c);

}  // namespace velmora
