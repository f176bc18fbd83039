#pragma once

#include <string>
#include <string_view>

// Windows keeps file names as UTF-16; the logic keeps them as code page 932 bytes, the encoding
// of the Japanese Windows that its files come from. The file functions of the Windows build
// convert here, with the system's own code page 932 tables, so that every name and path means
// what it means to Explorer and to other programs, whatever the machine's ANSI code page is.
namespace velmora::wide {

// The UTF-16 text of code page 932 bytes.
std::wstring FromCp932(std::string_view bytes);

// The code page 932 bytes of a UTF-16 name. A character that code page 932 lacks becomes
// "〓", never a look-alike.
std::string ToCp932(std::wstring_view text);

// The UTF-16 path to open a code page 932 path with. A name in it that was read as holding
// "〓" (ToCp932 of a name with characters outside code page 932) is found again in its folder
// by that reading, so a file with such a name still opens; a path that exists as it is spelt
// is taken as it is.
std::wstring PathOf(std::string_view cp932Path);

}  // namespace velmora::wide
