#include "browser/mask_match.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct MaskCase {
    std::string name;
    std::string pattern;
    bool matches;
};

TEST(MaskMatch, PosixNames) {
    const MaskCase cases[] = {
        {"readme.txt", "*.TXT", true},
        {"README.TXT", "*.txt", true},
        {"a.TxT", "*.tXt", true},
        {"a.txt.bak", "*.TXT", false},
        {"atxt", "*.TXT", false},
        {".txt", "*.TXT", true},
        {"a.c", "*.C", true},
        {"a.cpp", "*.C", false},
        {"a.rc2", "*.RC", false},
        // A three-character extension without wildcards also takes a longer one that begins
        // with it, as the short names of Windows file systems do; no other pattern does.
        {"a.html", "*.HTM", true},
        {"INDEX.HTML", "*.htm", true},
        {"a.htm", "*.HTM", true},
        {"a.ht", "*.HTM", false},
        {"a.xhtml", "*.HTM", false},
        {"a.htm.bak", "*.HTM", false},
        {"Main.java", "*.JAV", true},
        {"a.rc2x", "*.RC2", true},
        {"a.vlmrx", "*.VLMR", false},
        {"a.html", "*.H?M", false},
        {"a.html", "*.HT*", true},
        {"index.html", "i*.htm", true},
        {"a.html", "b*.htm", false},
        // Three characters, not three bytes: あいうえ begins with あいう.
        {"a.\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88",
         "*.\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", true},
        // "*.*" matches every name, also one without a dot; a lone "*" too.
        {"Makefile", "*.*", true},
        {".profile", "*.*", true},
        {"Makefile", "*", true},
        {"Makefile", "*.", false},
        {"a.b", "*.", false},
        // "?" is one character: one byte of ASCII, one UTF-8 sequence of any length.
        {"a1.log", "a?.log", true},
        {"a.log", "a?.log", false},
        {"a12.log", "a?.log", false},
        {"\xC3\xA9.txt", "?.txt", true},                   // é
        {"\xE3\x81\x82.txt", "?.TXT", true},               // あ
        {"\xF0\x9F\x98\x80.txt", "?.txt", true},           // an emoji, four bytes
        {"\xE3\x81\x82\xE3\x81\x84.txt", "?.txt", false},  // two characters
        {"\xFF.txt", "?.txt", true},                       // no valid UTF-8: the byte alone
        {"\xE3\x81.txt", "??.txt", true},                  // a cut sequence: two characters
        // Forms that are not UTF-8 are bytes of their own: an overlong "/", a surrogate.
        {"\xE0\x80\xAF.txt", "?.txt", false},
        {"\xE0\x80\xAF.txt", "???.txt", true},
        {"\xED\xA0\x80.txt", "???.txt", true},
        // Letter case is ASCII only; other characters must be the same.
        {"\xC3\xA9.txt", "\xC3\x89.txt", false},  // é against É
        {"\xE3\x81\x82.txt", "\xE3\x81\x82.*", true},
        // Stars and question marks anywhere.
        {"report-2024.log", "rep*20??.LOG", true},
        {"report-2024.log", "*-*-*", false},
        {"abcabd", "*ab?", true},
        {"abcab", "*ab?", false},
        {"ab", "*ab?", false},
        {"aaa", "a**a", true},
        {"x", "", false},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.pattern, paths::Style::Posix), c.matches)
            << c.name << " / " << c.pattern;
}

TEST(MaskMatch, WindowsNamesKeepTwoByteCharactersWhole) {
    const std::string a = "\x83\x41";   // ア: its second byte is "A"
    const std::string ya = "\x83\x61";  // ャ: its second byte is "a"
    const MaskCase cases[] = {
        {a + ".txt", "?.TXT", true},
        {a + a + ".txt", "?.TXT", false},
        {a + ".txt", "*A.txt", false},  // "A" is inside the character
        {"xA.txt", "*a.txt", true},
        {ya + ".txt", a + ".txt", false},  // the second bytes differ only in case
        {a + ".txt", a + ".*", true},
        {"a.html", "*.HTM", true},
        {"a." + a + a + a + "x", "*." + a + a + a, true},
        {"a." + a + a + "x", "*." + a + a, false},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.pattern, paths::Style::Windows), c.matches) << c.pattern;
}

TEST(MaskMatch, ManyStarsDoNotBacktrackExponentially) {
    // Every way of spreading the a's over the stars fails at the end; a backtracking matcher
    // would try them all.
    const std::string name(200, 'a');
    EXPECT_FALSE(MatchesMask(name, "*a*a*a*a*a*a*a*a*a*a*b", paths::Style::Posix));
    EXPECT_TRUE(MatchesMask(name + "b", "*a*a*a*a*a*a*a*a*a*a*b", paths::Style::Posix));
}

TEST(MaskMatch, SplitMaskListKeepsEveryPartInOrder) {
    EXPECT_EQ(SplitMaskList("*.TXT;*.C"), (std::vector<std::string_view>{"*.TXT", "*.C"}));
    EXPECT_EQ(SplitMaskList("*.*"), (std::vector<std::string_view>{"*.*"}));
    EXPECT_EQ(SplitMaskList(";*.C;"), (std::vector<std::string_view>{"", "*.C", ""}));
    EXPECT_EQ(SplitMaskList(""), (std::vector<std::string_view>{""}));
}

}  // namespace
}  // namespace velmora
