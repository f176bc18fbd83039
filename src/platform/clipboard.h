#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace velmora::platform {

// A text handed to the clipboard that is decoded a piece at a time, when a program asks for
// it: a copy costs nothing until it is pasted, and a paste holds one piece at a time. It never
// changes once handed over, whatever happens to the document it was copied from.
class TextSource {
  public:
    virtual ~TextSource() = default;
    // The number of bytes the text is decoded from: the last piece ends there.
    virtual std::size_t SourceSize() const = 0;
    // Appends to `text` the piece that begins at `from` (0, or where the previous piece ended)
    // and covers `bytes` bytes of the source, or all that is left, stretched to the end of the
    // character that the last of them begins; returns where the piece ended. The pieces one
    // after another give the whole text.
    virtual std::size_t AppendPiece(std::size_t from, std::size_t bytes,
                                    std::u16string& text) const = 0;
};

// The whole text of a source, in one piece: for small texts and tests.
std::u16string WholeText(const TextSource& source);

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Puts the text on the system clipboard, replacing what it held.
    virtual void SetText(std::shared_ptr<const TextSource> text) = 0;
    // Offers a selection as the primary selection of the systems that have one (X11, Wayland:
    // a middle click pastes it); nothing on the others. `selection` runs only when another
    // program asks for the selection, and gives null once the selection is gone.
    virtual void OfferSelection(std::function<std::shared_ptr<const TextSource>()> selection) = 0;
};

}  // namespace velmora::platform
