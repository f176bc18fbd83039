#pragma once

#if defined(_WIN32)
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>
#else
#include <iconv.h>
#endif

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::testing {

#if defined(_WIN32)
// mingw-w64 has no iconv; ICU's converters stand in for glibc's, under glibc's names, for the
// texts of the tests. Their Japanese tables differ from glibc's in a few characters (the wave
// dash, the minus sign, NEC's row 13), so the tables that must match glibc's stay with it.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : to_(Open(to)), from_(Open(from)) {}
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // The text in the other encoding, or nullopt when a character has no form there.
    std::optional<std::string> operator()(std::string_view text) {
        std::string out(text.size() * 4 + 16, '\0');
        char* next = out.data();
        const char* in = text.data();
        UChar pivot[1024];
        UChar* pivotSource = pivot;
        UChar* pivotTarget = pivot;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_convertEx(to_.get(), from_.get(), &next, out.data() + out.size(), &in,
                       text.data() + text.size(), pivot, &pivotSource, &pivotTarget,
                       pivot + std::size(pivot), true, true, &status);
        if (U_FAILURE(status)) return std::nullopt;
        out.resize(static_cast<std::size_t>(next - out.data()));
        return out;
    }

  private:
    struct Closer {
        void operator()(UConverter* converter) const { ucnv_close(converter); }
    };
    using Converter = std::unique_ptr<UConverter, Closer>;

    static Converter Open(std::string_view name) {
        const char* icuName = name == "ISO-2022-JP" ? "ISO_2022,locale=ja,version=0"
                              : name == "CP932"     ? "windows-31j"
                                                    : name.data();
        UErrorCode status = U_ZERO_ERROR;
        Converter converter(ucnv_open(icuName, &status));
        if (U_FAILURE(status)) throw std::runtime_error(std::string("no converter for ") + icuName);
        // A character with a form only one way ("〜" U+301C as code page 932's 81 60, whose
        // own reading is "～" U+FF5E) takes it, as glibc's converters do; a character without
        // a form is a failure, never a substitute.
        ucnv_setFallback(converter.get(), true);
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
        return converter;
    }

    Converter to_;
    Converter from_;
};
#else

// Converts text from one encoding to another.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : converter_(iconv_open(to, from)) {
        if (converter_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("no converter to ") + to);
    }
    ~Iconv() { iconv_close(converter_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // The text in the other encoding, or nullopt when a character has no form there.
    std::optional<std::string> operator()(std::string_view text) {
        std::string out(text.size() * 4 + 16, '\0');
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char* next = out.data();
        std::size_t outLeft = out.size();
        bool ok = iconv(converter_, &in, &inLeft, &next, &outLeft) != static_cast<std::size_t>(-1);
        // Back to the initial shift state: ISO-2022-JP ends with ESC ( B.
        ok = ok &&
             iconv(converter_, nullptr, nullptr, &next, &outLeft) != static_cast<std::size_t>(-1);
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        if (!ok) return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

  private:
    iconv_t converter_;
};

#endif

}  // namespace velmora::testing
