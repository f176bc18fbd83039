#pragma once

#include <oniguruma.h>

namespace velmora {

// The compiled regular expression behind a LinePattern, for the code that calls Oniguruma.
struct OnigRegexHolder {
    OnigRegex regex = nullptr;
    OnigRegexHolder() = default;
    OnigRegexHolder(const OnigRegexHolder&) = delete;
    OnigRegexHolder& operator=(const OnigRegexHolder&) = delete;
    ~OnigRegexHolder() {
        if (regex) onig_free(regex);
    }
};

}  // namespace velmora
