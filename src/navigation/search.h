#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/combo_box.h"
#include "viewer/document_text.h"

namespace velmora {

// Bytes of the viewer's text that a hit shows in the navigation list, from the hit's first byte
// on. They are cut by bytes: an excerpt may end inside a double-byte character and may span
// line breaks.
constexpr std::int64_t ExcerptLength = 64;

// The next search starts this many positions after the previous hit's first byte (one
// double-byte character), so hits may overlap, but an occurrence that begins one byte after a
// listed hit is never listed.
constexpr std::int64_t HitStep = 2;

// What a search looks for: the code page 932 form of the search box's text. nullopt when a
// character of the text has no such form; no document can contain that text.
std::optional<std::string> SearchKey(std::string_view boxText);

// How many positions a hit selection covers for the search box's text: the length in bytes of
// its code page 932 form. A text without that form matches no span of a document, so its
// selection is empty and the caret just stands on the hit.
std::int64_t SelectionLength(std::string_view boxText);

// The excerpt that the navigation list shows for the hit at `hit`.
std::string_view HitExcerpt(const DocumentText& text, Position hit);

// Makes `text` the newest history entry (index 0) unless it already is, so the history never
// holds the same text in two neighbouring entries.
void RecordSearchText(platform::ComboBox& box, const std::string& text);

}  // namespace velmora
