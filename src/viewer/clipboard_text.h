#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "viewer/document_text.h"

// The text that a copy from a viewer hands to other programs.
namespace velmora {

// The line break of the system's plain text: CR LF on Windows, LF elsewhere.
#if defined(_WIN32)
inline constexpr std::u16string_view kSystemLineBreak = u"\r\n";
#else
inline constexpr std::u16string_view kSystemLineBreak = u"\n";
#endif

// Decodes code page 932 bytes with the table the view draws with: each character that the code
// page lacks becomes one cp932::kReplacementMark, each CR LF becomes `lineBreak` (at most two
// units), every other byte below 0x80 stays itself. One pass, one allocation.
std::u16string ClipboardText(std::string_view bytes,
                             std::u16string_view lineBreak = kSystemLineBreak);

// The same decoding of the bytes from `from` on, appended to `text`: it stops once `limit` is
// reached, after the character or the CR LF that begins before it. Returns where it stopped,
// from which the next piece goes on as if the text were decoded in one pass.
std::size_t AppendClipboardText(std::string_view bytes, std::size_t from, std::size_t limit,
                                std::u16string_view lineBreak, std::u16string& text);

// A range of a document's bytes as the clipboard takes it: the bytes are shared, never copied
// and never changed, so the copy stays what it was when the viewer is given another text, and
// it is decoded only when a program pastes it.
class CopiedText final : public platform::TextSource {
  public:
    CopiedText(DocumentBytes bytes, std::string_view range,
               std::u16string_view lineBreak = kSystemLineBreak)
        : bytes_(std::move(bytes)), range_(range), lineBreak_(lineBreak) {}

    std::size_t SourceSize() const override { return range_.size(); }
    std::size_t AppendPiece(std::size_t from, std::size_t bytes,
                            std::u16string& text) const override;

  private:
    // Keeps the bytes that `range_` points into alive.
    DocumentBytes bytes_;
    std::string_view range_;
    std::u16string_view lineBreak_;
};

}  // namespace velmora
