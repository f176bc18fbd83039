#include "coderepair/encoding_guess.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "coderepair/code_rules.h"
#include "coderepair/utf16_guess.h"
#include "viewer/cp932.h"
#include "viewer/utf8.h"

namespace velmora::coderepair {
namespace {

constexpr std::size_t kHeadBytes = 256 * 1024;
constexpr std::size_t kSliceBytes = 16 * 1024;
constexpr int kSlices = 8;

// What the sample holds, read as each candidate encoding. A slice after the head may start
// and end inside a character: each reader skips what it cannot start on and ignores a
// character cut at a slice's end.
struct Counts {
    long highBytes = 0;  // bytes of 0x80 or more, as far as the ISO-2022-JP reader looked
    // EUC-JP
    long eucCharacters = 0;
    long eucKanaRowCharacters = 0;  // hiragana, katakana and punctuation (rows 1, 4 and 5)
    long eucKana = 0;               // hiragana and katakana (rows 4 and 5)
    long eucInvalid = 0;
    // ISO-2022-JP
    long jisDesignations = 0;  // ESC $ B or ESC $ @
    long jisCharacters = 0;
    // UTF-8
    long utf8Sequences = 0;
    long utf8Japanese = 0;  // kana, ideographs, CJK punctuation and full-width forms
    long utf8Invalid = 0;
    // Code page 932
    long cp932Invalid = 0;
    long cp932Characters = 0;
    long cp932Pairs = 0;
};

// How many characters of an encoding other than Shift-JIS the sample must hold before that
// encoding is offered: fewer tell nothing, since every short run of high bytes reads as
// something in each of them.
constexpr long kEnoughCharacters = 4;

// Whether the `left` bytes at `bytes` are the valid start of a longer sequence.
bool IsCutSequence(const std::uint8_t* bytes, std::size_t left) {
    const std::uint8_t b0 = bytes[0];
    const std::size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
    if (left >= length) return false;
    for (std::size_t k = 1; k < left; ++k)
        if (!utf8::IsContinuation(bytes[k])) return false;
    return b0 >= 0xC2 && b0 <= 0xF4;
}

std::uint8_t At(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

// Where a reader of a two-byte encoding starts: a slice may begin with the second byte of a
// pair, so after the first ASCII byte.
std::size_t FirstStart(std::string_view s, bool sliced) {
    std::size_t i = 0;
    if (sliced)
        while (i < s.size() && At(s, i) >= 0x80) ++i;
    return i;
}

void CountEuc(std::string_view s, bool sliced, Counts& counts) {
    std::size_t i = FirstStart(s, sliced);
    while (i < s.size()) {
        const std::uint8_t b = At(s, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t need = b == kSingleShift3 ? 3 : 2;
        if (i + need > s.size()) break;
        const std::uint8_t b1 = At(s, i + 1);
        bool valid = false;
        if (b == kSingleShift2)
            valid = IsEucKanaByte(b1);
        else if (b == kSingleShift3)
            valid = IsEucCharByte(b1) && IsEucCharByte(At(s, i + 2));
        else
            valid = IsEucCharByte(b) && IsEucCharByte(b1);
        if (!valid) {
            // One is enough to rule EUC-JP out.
            ++counts.eucInvalid;
            return;
        }
        ++counts.eucCharacters;
        if (b == 0xA1 || b == 0xA4 || b == 0xA5) ++counts.eucKanaRowCharacters;
        if ((b == 0xA4 || b == 0xA5) && b1 <= 0xF6) ++counts.eucKana;
        i += need;
    }
}

void CountJis(std::string_view s, Counts& counts) {
    bool twoByte = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::uint8_t b = At(s, i);
        if (b >= 0x80) {
            // One is enough to rule ISO-2022-JP out.
            ++counts.highBytes;
            return;
        }
        if (b == kEscape && i + 2 < s.size()) {
            const std::uint8_t d = At(s, i + 1), f = At(s, i + 2);
            if (d == '$' && (f == 'B' || f == '@')) {
                ++counts.jisDesignations;
                twoByte = true;
            } else if (d == '(') {
                twoByte = false;
            }
            i += 2;
            continue;
        }
        if (twoByte && i + 1 < s.size() && IsJisCharByte(b) && IsJisCharByte(At(s, i + 1))) {
            ++counts.jisCharacters;
            ++i;
        }
    }
}

void CountUtf8(std::string_view s, bool sliced, Counts& counts) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(s.data());
    std::size_t i = 0;
    if (sliced)
        while (i < s.size() && utf8::IsContinuation(b[i])) ++i;
    while (i < s.size()) {
        if (b[i] < 0x80) {
            ++i;
            continue;
        }
        const utf8::Character c = utf8::DecodeSequence(b + i, s.size() - i);
        if (c.length != 0) {
            ++counts.utf8Sequences;
            if ((c.c >= 0x3000 && c.c <= 0x30FF) || (c.c >= 0x3400 && c.c <= 0x9FFF) || (c.c >= 0xF900 && c.c <= 0xFAFF) ||
                (c.c >= 0xFF00 && c.c <= 0xFFEF))
                ++counts.utf8Japanese;
            i += static_cast<std::size_t>(c.length);
            continue;
        }
        // A sequence cut at the sample's end is no fault of the text; any other invalid byte
        // rules UTF-8 out.
        if (!IsCutSequence(b + i, s.size() - i)) ++counts.utf8Invalid;
        return;
    }
}

void CountCp932(std::string_view s, bool sliced, Counts& counts) {
    const cp932::Table& table = cp932::Table::Get();
    std::size_t i = FirstStart(s, sliced);
    while (i < s.size()) {
        const std::uint8_t b = At(s, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const int length = cp932::CharLength(s, i);
        if (length == 1 && cp932::IsLeadByte(b) && i + 1 == s.size()) break;  // cut at the end
        const bool known =
            length == 2 ? table.Pair(b, At(s, i + 1)).has_value() : table.Single(b).has_value();
        if (known && length == 2) ++counts.cp932Pairs;
        if (known)
            ++counts.cp932Characters;
        else
            ++counts.cp932Invalid;
        i += static_cast<std::size_t>(length);
    }
}

// The head, and slices spread evenly over the rest.
std::vector<std::pair<std::string_view, bool>> Sample(std::string_view text) {
    std::vector<std::pair<std::string_view, bool>> pieces;
    pieces.emplace_back(text.substr(0, kHeadBytes), false);
    if (text.size() <= kHeadBytes) return pieces;
    const std::size_t rest = text.size() - kHeadBytes;
    for (int k = 1; k <= kSlices; ++k) {
        const std::size_t start = kHeadBytes + rest / (kSlices + 1) * static_cast<std::size_t>(k);
        pieces.emplace_back(text.substr(start, kSliceBytes), true);
    }
    return pieces;
}

// Whether the bytes are mostly control bytes (those that no text holds: TAB, LF, CR, FF and
// ESC are text's own).
bool MostlyControlBytes(std::string_view head) {
    std::size_t controls = 0;
    for (const char ch : head) {
        const auto b = static_cast<std::uint8_t>(ch);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != kEscape) || b == 0x7F) ++controls;
    }
    return controls * 2 > head.size();
}

bool IsUtf8ByteOrderMark(std::string_view text) { return text.starts_with("\xEF\xBB\xBF"); }

}  // namespace

GuessedEncoding GuessEncoding(std::string_view text, std::string_view raw) {
    if (Utf16OrderOf(raw)) return GuessedEncoding::kUtf16;
    // A text file holds no NUL byte; the document has lost them, the file's first bytes still
    // show them.
    if (raw.find('\0') != std::string_view::npos || MostlyControlBytes(text.substr(0, kSliceBytes * 4)))
        return GuessedEncoding::kBinary;
    const std::vector<std::pair<std::string_view, bool>> sample = Sample(text);
    Counts c;
    // Each reader stops at the first byte that rules its encoding out, and a reader runs only
    // while its answer can still matter.
    for (const auto& [piece, sliced] : sample)
        if (c.highBytes == 0) CountJis(piece, c);
    for (const auto& [piece, sliced] : sample)
        if (c.highBytes != 0 && c.utf8Invalid == 0) CountUtf8(piece, sliced, c);
    for (const auto& [piece, sliced] : sample)
        if (c.highBytes != 0 && c.utf8Invalid != 0 && c.eucInvalid == 0) CountEuc(piece, sliced, c);

    // ISO-2022-JP is 7-bit: its designations with two-byte text, and not one byte above 0x7F.
    if (c.highBytes == 0 && c.jisDesignations > 0 && c.jisCharacters > 0)
        return GuessedEncoding::kIso2022Jp;
    if (c.highBytes == 0) return GuessedEncoding::kShiftJis;
    for (const auto& [piece, sliced] : sample) CountCp932(piece, sliced, c);
    // UTF-8: not one byte outside a sequence, a mark or enough characters, and a reading more
    // plausible than the Shift-JIS one. Shift-JIS text almost never forms a UTF-8 sequence,
    // since most of its lead bytes are UTF-8 continuation bytes; what it does form are mostly
    // two-byte sequences of half-width katakana, which read as Latin, Greek or Armenian
    // letters. So the sequences must be mostly Japanese characters, or the bytes must be no
    // valid Shift-JIS text.
    const bool enoughUtf8 = c.utf8Sequences >= kEnoughCharacters &&
                            (c.utf8Japanese * 2 >= c.utf8Sequences || c.cp932Invalid > 0);
    if (c.utf8Invalid == 0 && (IsUtf8ByteOrderMark(text) || enoughUtf8))
        return GuessedEncoding::kUtf8;
    // EUC-JP: every high byte in a valid character, enough kana and punctuation among them,
    // and the share of them that Japanese prose has. Shift-JIS half-width katakana form valid
    // EUC-JP pairs too, but mostly of kanji rows, and the kana rows' lead bytes are also its
    // half-width "､" and "･"; Shift-JIS hiragana and kanji leads (0x81 to 0x9F) are invalid in
    // EUC-JP. A sample that reads as Shift-JIS half-width katakana alone is a plausible
    // Shift-JIS text: then kana must be a third of the characters, as in EUC-JP prose.
    const bool halfWidthShiftJis = c.cp932Invalid == 0 && c.cp932Pairs == 0;
    if (c.eucInvalid == 0 && c.eucKanaRowCharacters >= kEnoughCharacters &&
        c.eucKanaRowCharacters * 5 >= c.eucCharacters && (!halfWidthShiftJis || c.eucKana * 3 >= c.eucCharacters))
        return GuessedEncoding::kEucJp;
    // A few stray bytes are still a Shift-JIS text; mostly undecodable bytes are none.
    if (c.cp932Invalid * 20 <= c.cp932Characters) return GuessedEncoding::kShiftJis;
    return GuessedEncoding::kUnknown;
}

}  // namespace velmora::coderepair
