#pragma once

#include <string>

namespace velmora {

// "ファイルは選択されていません。" followed by two CR LF pairs, in code page 932 (34 bytes).
std::string NoFileText();

}  // namespace velmora
