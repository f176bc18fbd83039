/*
 * Joins the title and the maker's lines; each CR LF goes before its line, so none trails the text.
 */
#include "app/about_text.h"

#include "app/maker_lines.h"

namespace velmora {

std::string AboutText(const std::string& versionTitle) {
    std::string text = versionTitle + "\r\n";
    for (const char* line : {maker::kCopyright, maker::kYearAndAuthor, maker::kMail, maker::kWeb}) {
        text += "\r\n";
        text += line;
    }
    return text;
}

}  // namespace velmora
