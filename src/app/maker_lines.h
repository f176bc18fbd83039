#pragma once

// The maker's own lines that close the welcome text and the about box.
namespace velmora::maker {

inline constexpr const char* kCopyright = "Copyright (C)";
inline constexpr const char* kYearAndAuthor = "2026 Velmora 開発チーム";
inline constexpr const char* kRightsReserved = "All rights reserved.";
inline constexpr const char* kMail = "E-mail: velmora@example.org";
inline constexpr const char* kWeb = "URL: https://velmora.example.org/";

}  // namespace velmora::maker
