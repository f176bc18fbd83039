#pragma once

#include <string>

namespace velmora::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts UTF-8 text on the system clipboard.
    virtual void SetText(const std::string& utf8) = 0;
};

}  // namespace velmora::platform
