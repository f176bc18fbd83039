#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// Whether the file holds `key` (code page 932 bytes) in the text that loading it into a viewer
// gives: read-only and unshared, line breaks made CR LF, NUL bytes dropped, on character
// boundaries. Reads no further than the piece that holds the first occurrence. Fails with
// "ﾌｧｲﾙ %s は開けません" naming `path` wherever loading the file into a viewer would fail.
// An empty key is never found. Before each piece it asks `goOn`, when given; a no ends the
// search at once with false, whatever the rest of the file holds.
bool FileContainsText(const std::string& path, std::string_view key,
                      const std::function<bool()>& goOn = {});

}  // namespace velmora
