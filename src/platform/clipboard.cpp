/*
 * Decodes a whole text source in one call, taking every byte from offset 0.
 */
#include "platform/clipboard.h"

namespace velmora::platform {

std::u16string WholeText(const TextSource& source) {
    std::u16string text;
    const std::size_t size = source.SourceSize();
    source.AppendPiece(0, size, text);
    return text;
}

}  // namespace velmora::platform
