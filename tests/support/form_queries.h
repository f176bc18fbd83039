#pragma once

#include <string>
#include <vector>

#include "browser/file_list_box.h"
#include "platform/list_box.h"

namespace velmora::testing {

// The entries of a list, in order.
inline std::vector<std::string> EntriesOf(const platform::ListBox& list) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < list.Count(); ++i) entries.emplace_back(list.Item(i));
    return entries;
}

// The index of the file list's entry of that name; -1 when it is not listed.
inline int IndexOfFile(const FileListBox& files, const std::string& name) {
    for (std::size_t i = 0; i < files.Count(); ++i)
        if (files.Item(i) == name) return static_cast<int>(i);
    return -1;
}

}  // namespace velmora::testing
