#include "coderepair/unicode_to_cp932.h"

#include <unicode/ucnv.h>

#include <memory>
#include <stdexcept>

namespace velmora::coderepair {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// Characters that JIS-standard converters (glibc's EUC-JP and ISO-2022-JP, for instance)
// produce for JIS X 0208 cells where code page 932 decodes to another character.
struct Twin {
    char16_t jisStandard;
    std::uint16_t cp932;
};
constexpr Twin kTwins[] = {
    {u'\u301C', 0x8160},  // wave dash, code page 932's full-width tilde
    {u'\u2016', 0x8161},  // double vertical line, its parallel to
    {u'\u2212', 0x817C},  // minus sign, its full-width hyphen-minus
    {u'\u00A2', 0x8191},  // cent sign, its full-width cent sign
    {u'\u00A3', 0x8192},  // pound sign, its full-width pound sign
    {u'\u00AC', 0x81CA},  // not sign, its full-width not sign
    {u'\u2014', 0x815C},  // em dash, its horizontal bar
    // Code page 932's 0x5C and 0x7E are drawn as the yen sign and the overline on Japanese
    // systems; the Windows converter writes them for these two, and so does glibc's.
    {u'\u00A5', 0x5C},
    {u'\u203E', 0x7E},
};

// Whether the bytes read back as the character. ICU's table writes a few characters (the
// private-use U+F86F, for one) as bytes that read back as another: such a character has no
// form of its own, as in the other converters' tables.
bool RoundTrips(UConverter* conv, const char* bytes, int length, UChar c) {
    UErrorCode status = U_ZERO_ERROR;
    UChar back[4];
    ucnv_resetToUnicode(conv);
    const int n = ucnv_toUChars(conv, back, 4, bytes, length, &status);
    return U_SUCCESS(status) && n == 1 && back[0] == c;
}

}  // namespace

const UnicodeToCp932& UnicodeToCp932::Get() {
    static const UnicodeToCp932 table;
    return table;
}

UnicodeToCp932::UnicodeToCp932() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> conv(ucnv_open("windows-31j", &status));
    if (U_FAILURE(status) || !conv)
        throw std::runtime_error("ICU has no converter for code page 932");
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    ucnv_setFallback(conv.get(), false);
    for (auto& form : forms_) form = kNone;
    for (std::uint32_t c = 0; c < 0x80; ++c) forms_[c] = static_cast<std::uint16_t>(c);
    for (std::uint32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const UChar u = static_cast<UChar>(c);
        char bytes[8];
        status = U_ZERO_ERROR;
        ucnv_reset(conv.get());
        const int n = ucnv_fromUChars(conv.get(), bytes, sizeof bytes, &u, 1, &status);
        if (U_FAILURE(status) || !RoundTrips(conv.get(), bytes, n, u)) continue;
        const auto b0 = static_cast<std::uint8_t>(bytes[0]);
        const auto b1 = static_cast<std::uint8_t>(bytes[1]);
        if (n == 1) forms_[c] = b0;
        if (n == 2) forms_[c] = static_cast<std::uint16_t>(b0 << 8 | b1);
    }
    for (const Twin& twin : kTwins) forms_[twin.jisStandard] = twin.cp932;
}

}  // namespace velmora::coderepair
