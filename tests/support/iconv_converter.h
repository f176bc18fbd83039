#pragma once

#include <iconv.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::testing {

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

}  // namespace velmora::testing
