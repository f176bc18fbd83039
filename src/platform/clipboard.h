#pragma once

#include <functional>
#include <string>

namespace velmora::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts the text on the system clipboard, replacing what it held.
    virtual void SetText(const std::u16string& text) = 0;
    // Offers a selection as the primary selection of the systems that have one (X11, Wayland:
    // a middle click pastes it); nothing on the others. `text` runs only when another program
    // asks for the selection, so a large selection costs nothing until it is pasted.
    virtual void OfferSelection(std::function<std::u16string()> text) = 0;
};

}  // namespace velmora::platform
