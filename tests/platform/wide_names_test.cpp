#include "platform/wide_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace velmora {
namespace {

// "〓", which stands for a character that code page 932 lacks.
const std::string kGeta = "\x81\xAC";

TEST(WideNames, CodePage932NamesGoToUtf16AndBackUnchanged) {
    const std::pair<std::string, std::wstring> cases[] = {
        {"a.txt", L"a.txt"},
        {"\x93\xFA\x96\x7B\x8C\xEA.txt", L"日本語.txt"},
        // 表 and ソ end in the byte of "\"; half-width katakana are one byte each.
        {"\x95\x5C\x83\x5C", L"表ソ"},
        {"\xB6\xC5", L"ｶﾅ"},
        // NEC's circled digits and IBM's extension.
        {"\x87\x40\xFA\x40", L"①ⅰ"},
        {kGeta, L"〓"},
        {"", L""},
    };
    for (const auto& [cp932, utf16] : cases) {
        EXPECT_EQ(wide::FromCp932(cp932), utf16) << cp932;
        EXPECT_EQ(wide::ToCp932(utf16), cp932) << cp932;
    }
}

TEST(WideNames, ACharacterThatCodePage932LacksBecomesOneGetaNeverALookAlike) {
    EXPECT_EQ(wide::ToCp932(L"한.txt"), kGeta + ".txt");
    EXPECT_EQ(wide::ToCp932(L"caf\u00E9"), "caf" + kGeta);
    // A character beyond the BMP, two UTF-16 units, is one 〓.
    EXPECT_EQ(wide::ToCp932(L"\U00020BB7x"), kGeta + "x");
}

// A name read as holding 〓 is found again in its folder, in every component of the path; a
// path that exists as it is spelt, 〓 included, is taken as it is.
TEST(WideNames, PathOfFindsANameReadWithGetaInItsFolder) {
    const testing::TempFolder folder;
    const std::filesystem::path base = wide::PathOf(folder.path);
    std::filesystem::create_directory(base / L"é");
    std::ofstream(base / L"é" / L"한.txt") << "x";
    std::ofstream(base / L"〓.txt") << "y";

    EXPECT_EQ(wide::PathOf(testing::Join(folder.path, kGeta + "\\" + kGeta + ".txt")),
              (base / L"é" / L"한.txt").wstring());
    EXPECT_EQ(wide::PathOf(testing::Join(folder.path, kGeta + ".txt")),
              (base / L"〓.txt").wstring());
    // Nothing reads so: the path stays as it is spelt, and opening it fails.
    EXPECT_EQ(wide::PathOf(testing::Join(folder.path, kGeta + "x.txt")),
              (base / L"〓x.txt").wstring());
}

}  // namespace
}  // namespace velmora
