#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// How a file or folder name (or a caption that holds one) is shown: its bytes when they are
// UTF-8, else their code page 932 text when every character decodes there, as names from old
// Japanese archives are; nullopt for any other bytes, which the file system's own decoding
// shows. The name itself, with which the file opens, sorts and matches, stays as its bytes.
std::optional<std::string> DisplayNameUtf8(std::string_view name);

// How a text that mixes the program's own words (UTF-8) with names and system texts in other
// encodings is shown: each UTF-8 character as it is, each other character as code page 932
// decodes it (U+FFFD where it does not).
std::string DisplayTextUtf8(std::string_view text);

// Whether the bytes are UTF-8 in shortest form, without surrogates.
bool IsValidUtf8(std::string_view bytes);

}  // namespace velmora
