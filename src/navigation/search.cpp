/*
 * Converts search box text to code page 932 bytes, whose count sizes a hit's selection, and serves
 * excerpts and the search history.
 */
#include "navigation/search.h"

#include "viewer/cp932.h"

namespace velmora {

std::optional<std::string> SearchKey(std::string_view boxText) {
    return cp932::EncodeUtf8(boxText);
}

std::int64_t SelectionLength(std::string_view boxText) {
    const std::optional<std::string> key = SearchKey(boxText);
    return key ? static_cast<std::int64_t>(key->size()) : 0;
}

std::string_view HitExcerpt(const DocumentText& text, Position hit) {
    return text.Slice(hit, ExcerptLength);
}

void RecordSearchText(platform::ComboBox& box, const std::string& text) {
    // The count is tested first because an empty history has no entry 0 to compare.
    const bool isNewest = box.Count() > 0 && box.Item(0) == text;
    if (!isNewest) box.Insert(0, text);
}

}  // namespace velmora
