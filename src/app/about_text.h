#pragma once

#include <string>

namespace velmora {

// The about box's text, UTF-8: the title, one empty line, then the maker's four lines (rights,
// year and author, e-mail, web), separated by CR LF with none after the last.
std::string AboutText(const std::string& versionTitle);

}  // namespace velmora
