#pragma once

#include <optional>
#include <string_view>

// Whether a file's bytes, as they are on disk, are UTF-16 text, and in which byte order.
namespace velmora::coderepair {

enum class Utf16Order { kLittleEndian, kBigEndian };

// The byte order in which `raw` (a file's first bytes, at most a few tens of KiB) reads as
// UTF-16 text, or nullopt when it does not. A mark (FF FE, FE FF) names the order, unless what
// follows it holds U+0000 or control characters by more than one in a hundred; without one,
// the sample must hold zero bytes, decode with every surrogate paired and no U+0000 or
// control characters, and either be mostly characters below U+0100 (text of Latin letters,
// whose high bytes are zero) or Japanese text with at least one such character. A sample
// without a zero byte and without a mark is decided at once: Shift-JIS and EUC-JP text hold
// none.
std::optional<Utf16Order> Utf16OrderOf(std::string_view raw);

// The order in which the UTF-16 repair reads a file whose first bytes are `raw`: the one that
// its mark or its sample shows, little-endian when they show none.
Utf16Order Utf16RepairOrder(std::string_view raw);

}  // namespace velmora::coderepair
