/*
 * Supplies a fixed notice as document bytes.
 */
#include "viewer/no_file_text.h"

#include "viewer/cp932.h"

namespace velmora {

// Encoded once, on the first call; each caller gets a copy.
std::string NoFileText() {
    static const std::string text = *cp932::EncodeUtf8("ファイルは選択されていません。") + "\r\n\r\n";
    return text;
}

}  // namespace velmora
