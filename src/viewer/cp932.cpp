/*
 * Decodes and encodes code page 932 through ICU, and converts between UTF-8 and UTF-16. Decoding
 * asks ICU only once, when the first Table::Get call fills the table; after that Decode merely
 * looks characters up. Encoding has no table: each call that meets a character beyond ASCII opens
 * a converter of its own, so calls share no mutable state. Both directions use the same strict
 * converter settings and pass bytes below 0x80 through unchanged.
 */
#include "viewer/cp932.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace velmora::cp932 {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Opens the Windows code page 932 converter with callbacks that stop at anything unmapped, so
// that a missing character is reported and never replaced silently.
Converter OpenStrictConverter() {
    UErrorCode status = U_ZERO_ERROR;
    Converter conv(ucnv_open("windows-31j", &status));
    if (U_FAILURE(status) || !conv) throw std::runtime_error("ICU has no converter for code page 932");
    // The alias is resolved by ICU's own data, so the name it settled on is checked: a different
    // mapping would change characters without any error.
    const char* name = ucnv_getName(conv.get(), &status);
    if (U_FAILURE(status) || std::strcmp(name, kConverterName) != 0)
        throw std::runtime_error(std::string("unexpected converter for code page 932: ") + name);
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(conv.get(), false);
    return conv;
}

// Gives a character only if the bytes decode to exactly one UTF-16 unit, since a table entry holds
// no more. The reset drops whatever state an earlier failed call left in the shared converter.
std::optional<char16_t> DecodeWithIcu(UConverter* conv, const char* bytes, int length) {
    UChar out[4];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int n = ucnv_toUChars(conv, out, 4, bytes, length, &status);
    if (U_FAILURE(status) || n != 1) return std::nullopt;
    return static_cast<char16_t>(out[0]);
}

}  // namespace

const Table& Table::Get() {
    // Initialised on first use, under the language's lock for local statics; if the constructor
    // throws, the next call tries again.
    static const Table table;
    return table;
}

Table::Table() {
    Converter conv = OpenStrictConverter();
    // Entries that no loop below fills stay kNone, which Single and Pair report as nullopt.
    for (auto& c : single_) c = kNone;
    for (auto& c : pairs_) c = kNone;
    // ICU's table rotates 0x1A, 0x1C and 0x7F; the document keeps every ASCII byte as itself.
    for (int b = 0; b < 0x80; ++b) single_[b] = static_cast<char16_t>(b);
    for (int b = 0xA1; b <= 0xDF; ++b) {
        const char byte = static_cast<char>(b);
        if (auto c = DecodeWithIcu(conv.get(), &byte, 1)) single_[b] = *c;
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<std::uint8_t>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsTrailByte(static_cast<std::uint8_t>(trail))) continue;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            // The index is the pair read as a big-endian number: 0x81 0xAC goes to 0x81AC, as Pair
            // computes it.
            if (auto c = DecodeWithIcu(conv.get(), pair, 2)) pairs_[(lead << 8) | trail] = *c;
        }
    }
}

std::u16string Decode(std::string_view bytes) {
    const Table& table = Table::Get();
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        // A length of 2 guarantees that the byte at i + 1 exists. A lead byte at the very end has
        // length 1 and becomes one mark.
        const int len = CharLength(bytes, i);
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        std::optional<char16_t> c = len == 2 ? table.Pair(b, static_cast<std::uint8_t>(bytes[i + 1]))
                                             : table.Single(b);
        out.push_back(c.value_or(kReplacementMark));
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::string DecodeToUtf8(std::string_view bytes) { return Utf16ToUtf8(Decode(bytes)); }

namespace {

// Encodes `text`, each character that the code page lacks (a surrogate pair is one) going to
// `missing`, which tells whether to go on.
template <typename Missing>
std::string EncodeEach(std::u16string_view text, Missing missing) {
    std::string out;
    // No unit yields more than two bytes, marks included, so the string never has to grow.
    out.reserve(text.size() * 2);
    Converter conv;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Skipping ICU here keeps 0x1A, 0x1C and 0x7F in step with the table, and pure ASCII text
        // opens no converter.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (!conv) conv = OpenStrictConverter();
        char buf[8];
        UErrorCode status = U_ZERO_ERROR;
        const UChar u = static_cast<UChar>(c);
        ucnv_reset(conv.get());
        const int n = ucnv_fromUChars(conv.get(), buf, sizeof buf, &u, 1, &status);
        if (U_FAILURE(status) || n < 1 || n > 2) {
            // Steps over the low half too, so that D83D DE00 calls `missing` once, not twice; a
            // lone surrogate counts by itself.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] < 0xE000)
                ++i;
            if (!missing(out)) return out;
            continue;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace

std::optional<std::string> Encode(std::u16string_view text) {
    bool complete = true;
    // The assignment's value, false, ends the walk at the first missing character; the partial
    // result is then dropped.
    std::string out = EncodeEach(text, [&complete](std::string&) { return complete = false; });
    if (!complete) return std::nullopt;
    return out;
}

std::string EncodeWithMarks(std::u16string_view text) {
    return EncodeEach(text, [](std::string& out) {
        out += "\x81\xAC";
        return true;
    });
}

std::optional<std::string> EncodeUtf8(std::string_view utf8) { return Encode(Utf8ToUtf16(utf8)); }

std::u16string Utf8ToUtf16(std::string_view utf8) {
    // UTF-8 never gives more units than it has bytes, even with substitutions; the extra unit
    // holds the terminator, which `length` leaves out.
    std::u16string out(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                         utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    // A unit needs at most three bytes, and a surrogate pair takes four for its two units; one
    // more byte is for the terminator.
    std::string out(text.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                       reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), 0xFFFD,
                       nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace velmora::cp932
