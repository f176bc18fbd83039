#pragma once

#include <string>

namespace velmora {

class FilterComboBox;

// One file type of the filter box.
struct FileType {
    const char* description;
    const char* masks;
};

// The seven file types the window offers, in order.
extern const FileType FilterTable[7];

// The mask list that the show-all switch puts back (entry 1's with "*.DOC" after "*.RTF").
extern const char* const TextFilesMask;

// Installs FilterTable into the filter box as the window does at creation: the first entry,
// then each further one appended to the current filter string and assigned back.
void InstallFilterTable(FilterComboBox& box);

}  // namespace velmora
