/*
 * Checks pattern search and case-ignoring search from the finders up to the window. The first half
 * drives PatternHitFinder, HitFinder, LinePattern and FileMatchesPattern directly, mostly with
 * byte offsets into code page 932 text as expected results. The second half works a TForm1 on a
 * fake platform: it writes files to a temporary folder, sets the menu options and clicks the
 * search button, then reads the lists, the selection and the message boxes. Stops and replacements
 * in mid-search are posted to a chosen pump, so they land at a known point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/form1.h"
#include "navigation/case_fold.h"
#include "navigation/hit_finder.h"
#include "navigation/line_pattern.h"
#include "navigation/navigation_texts.h"
#include "navigation/pattern_finder.h"
#include "navigation/search_file.h"
#include "support/fake_platform.h"
#include "support/form_queries.h"
#include "support/temp_folder.h"
#include "viewer/cp932.h"

namespace velmora {
namespace {

using namespace index_literals;

// The code page 932 form of UTF-8 text.
std::string Sjis(const std::string& utf8) { return *cp932::EncodeUtf8(utf8); }

using Matches = std::vector<std::pair<std::int64_t, std::int64_t>>;  // start, length

// A pattern that fails to compile logs its message first; std::get then throws
// std::bad_variant_access and ends the test, since there is no pattern to go on with.
LinePattern Compiled(const std::string& pattern, bool ignoreCase) {
    auto compiled = LinePattern::Compile(pattern, ignoreCase);
    if (const auto* message = std::get_if<std::string>(&compiled)) ADD_FAILURE() << *message;
    return std::get<LinePattern>(std::move(compiled));
}

// Walks the text as a search does: Next is asked again from the end of each hit, or from resumeAt
// when a step is only pending, until kEnd. The result must not depend on threads or partSize.
Matches AllMatches(const DocumentText& text, const LinePattern& pattern, unsigned threads,
                   std::int64_t partSize) {
    PatternHitFinder finder(text, pattern, threads, partSize, 2);
    Matches found;
    for (Position from(0);;) {
        const PatternStep step = finder.Next(from);
        if (step.kind == PatternStep::kEnd) break;
        if (step.kind == PatternStep::kPending) {
            from = step.resumeAt;
            continue;
        }
        found.emplace_back(step.hit.start.get(), step.hit.length);
        // Going on from the hit's end keeps hits from overlapping: aa in aaaaa gives {0, 2} and
        // {2, 2}, and the last a is left over. A hit of length 0 would repeat this step forever,
        // so the finder has to skip empty matches.
        from = step.hit.start + step.hit.length;
    }
    return found;
}

struct PatternCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold only ASCII
    // letters, digits and underscores.
    const char* name;
    std::string text;     // code page 932
    std::string pattern;  // code page 932
    bool ignoreCase;
    Matches matches;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class PatternMatches : public ::testing::TestWithParam<PatternCase> {};

// Whatever the threads and the stretches, the matches are those of one line after another.
TEST_P(PatternMatches, AreFoundLineByLineOnCharacterBoundaries) {
    const PatternCase& c = GetParam();
    const DocumentText text(c.text);
    const LinePattern pattern = Compiled(c.pattern, c.ignoreCase);
    // One thread with a part larger than these texts stands for the plain walk. The next line asks
    // for parts of 3 bytes on three threads, shorter than the lines of many cases, and must find
    // the same.
    EXPECT_EQ(AllMatches(text, pattern, 1, 1 << 20), c.matches);
    EXPECT_EQ(AllMatches(text, pattern, 3, 3), c.matches);
}

// Offsets count bytes, not characters. In KanaClass the two katakana take bytes 0 to 3, the five
// hiragana 4 to 13, x is byte 14 and の starts at 15. In ALongRunOfLinesIsSearchedWhole 16379 x, a
// line break and xx put ftpsa at 16383; 5 bytes and a break later the last line starts at 16390
// and matches whole, 3000 + 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternMatches,
    ::testing::Values(
        PatternCase{
            "DotIsOneDoubleByteCharacter", Sjis("あいう あう"), Sjis("あ.う"), false, {{0, 6}}},
        PatternCase{
            "KanaClass", Sjis("カナとひらがなxの"), Sjis("[ぁ-ん]+"), false, {{4, 10}, {15, 2}}},
        PatternCase{"FullWidthDigitClass", Sjis("第１２章 3"), Sjis("[０-９]+"), false, {{2, 4}}},
        // 表 is 95 5C: its trail byte is no backslash, and 95 never begins a match.
        PatternCase{"TrailByte5CIsNoBackslash", Sjis("表n\\n"), "\\\\n", false, {{3, 2}}},
        // ポ is 83 7C: its trail byte is no bar.
        PatternCase{"TrailByte7CIsNoBar", Sjis("ポ|"), "\\|", false, {{2, 1}}},
        PatternCase{"AnchorsHoldPerLine",
                    "abc\r\nxbc\r\nabc",
                    "^a|c$",
                    false,
                    {{0, 1}, {2, 1}, {7, 1}, {10, 1}, {12, 1}}},
        PatternCase{"NoMatchTakesALineBreak",
                    "ab\r\ncd\r\n\r\nc",
                    "[^a]+|c\\s+x",
                    false,
                    {{1, 1}, {4, 2}, {10, 1}}},
        PatternCase{"EmptyMatchesAreSkipped", "baa\r\nxyz", "a*", false, {{1, 2}}},
        PatternCase{"AnEmptyPatternFindsNothing", "abc", "", false, {}},
        PatternCase{"EachSearchGoesOnFromTheMatchEnd", "aaaaa", "aa", false, {{0, 2}, {2, 2}}},
        PatternCase{"LiteralLedPattern",
                    "ftp ftps xftpz\r\nFTPa",
                    "ftp[a-z]*",
                    false,
                    {{0, 3}, {4, 4}, {10, 4}}},
        PatternCase{
            "LiteralLedIgnoringCase", "ftp\r\nFTPa\r\nＦＴＰ", "ftp[a-z]*", true, {{0, 3}, {5, 4}}},
        PatternCase{"IgnoringCaseFoldsFullWidthLetters",
                    Sjis("ａｂ ＡＢ Ａb"),
                    Sjis("ａｂ"),
                    true,
                    {{0, 4}, {5, 4}}},
        PatternCase{"IgnoringCaseLeavesGreekAndKana",
                    Sjis("Αα Аа あア"),
                    Sjis("α|а|あ"),
                    true,
                    {{2, 2}, {7, 2}, {10, 2}}},
        // A lead byte without its trail byte stands alone, as the viewer shows it.
        PatternCase{
            "ALoneLeadByteIsOneCharacter", "a\x82 b\x82", "a.| b.", false, {{0, 2}, {2, 3}}},
        // Long lines and long runs of lines are searched whole, whatever Oniguruma scans for.
        PatternCase{
            "BackslashGIsWhereTheSearchBegan", std::string(16 << 10, 'x') + "a", "\\Ga", false, {}},
        PatternCase{"ALongLineIsSearchedWhole",
                    std::string((16 << 10) - 3, 'x') + "ftps" + std::string(40, 'q') + "ftpsa",
                    "[fF][tT][pP][sS][a-z]+|q.{30}f",
                    false,
                    {{16381, 49}}},
        PatternCase{"ALongRunOfLinesIsSearchedWhole",
                    std::string((16 << 10) - 5, 'x') + "\r\nxx" + "ftpsa\r\n" +
                        std::string(3000, 'q') + "ftps",
                    "[fF][tT][pP][sS][a-z]+|.*qftps",
                    false,
                    {{16383, 5}, {16390, 3004}}},
        PatternCase{"AnchoredLiteralIgnoringCase", "x\r\nFOO", "^foo", true, {{3, 3}}},
        // The lines are found by the bytes a match begins with: 88 66 and 82 66 hold an f as
        // their trail byte, 82 82 ends before one; a lone lead stands before the !.
        PatternCase{"FirstBytesBeginCharacters",
                    "\x88\x66tps\r\n\x82\x82\x82\x66tps\r\n\x82\x82\x66tps\r\n\x82!x",
                    "[fF][tT][pP][sS]|[!-#]x",
                    false,
                    {{18, 4}, {25, 2}}},
        // Runs of lines are searched at once only where they hold no lone lead byte.
        PatternCase{"ALoneLeadAfterPairsInARun",
                    std::string(30, 'a') + "\x82\x82\x82 x" + std::string(20, 'b'),
                    ".[ ][x]",
                    false,
                    {{32, 3}}},
        PatternCase{"PairedLeadBytesInARun",
                    std::string(30, 'a') + "\x82\x82 x" + std::string(20, 'b'),
                    ".[ ][x]",
                    false,
                    {{30, 4}}},
        PatternCase{"FirstBytesIgnoringCase", "xFtPs\r\nftp", "[f][t][p][s]", true, {{1, 4}}},
        // Lines that hold the first bytes but no match hand the search over to runs of lines.
        PatternCase{"FruitlessFirstBytes",
                    [] {
                        std::string text;
                        for (int line = 0; line < 300; ++line)
                            text += line % 100 == 99 ? "aftps\r\n" : "af\r\n";
                        return text;
                    }(),
                    "[fF][tT][pP][sS]",
                    false,
                    {{397, 4}, {800, 4}, {1203, 4}}}),
    [](const auto& param) { return std::string(param.param.name); });

struct FoldCase {
    const char* name;
    std::string text;  // code page 932
    std::string key;   // code page 932
    std::vector<std::int64_t> hits;
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

class IgnoringCase : public ::testing::TestWithParam<FoldCase> {};

TEST_P(IgnoringCase, FoldsOnlyLatinLettersOnCharacterBoundaries) {
    const FoldCase& c = GetParam();
    const DocumentText text(c.text);
    // The 6-byte key ａｂｃ cannot fit in a part of 3 bytes, so hits that reach past a part's end
    // have to be found too.
    for (const std::int64_t partSize : {std::int64_t{1} << 20, std::int64_t{3}}) {
        HitFinder finder(text, case_fold::FoldedKey(c.key), 2, partSize, 1);
        std::vector<std::int64_t> hits;
        // Moves on by two bytes, so the expected hits must lie at least that far apart. The start
        // may pass the end of the text: in アチa the hit at 4 is followed by a search from 6 in a
        // text of 5 bytes, which has to give kNoPosition.
        for (Position hit = finder.Next(0_pos); hit != kNoPosition; hit = finder.Next(hit + 2))
            hits.push_back(hit.get());
        EXPECT_EQ(hits, c.hits) << "parts of " << partSize;
    }
}

// A full-width letter folds only to its full-width partner: abc finds ABC at 0 but not the ＡＢＣ
// after it, while ａｂｃ finds ＡｂＣ at 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, IgnoringCase,
    ::testing::Values(
        FoldCase{"Ascii", "ABC abc aBc ab", "abc", {0, 4, 8}},
        FoldCase{"AsciiKeyInUpperCase", "ftp FTP", "FTP", {0, 4}},
        FoldCase{"FullWidth", Sjis("ＡＢＣ ａｂｃ ＡｂＣ"), Sjis("ａｂｃ"), {0, 7, 14}},
        FoldCase{"FullWidthIsNotAscii", Sjis("ABC ＡＢＣ"), "abc", {0}},
        FoldCase{"KanaUntouched", Sjis("ア あ"), Sjis("あ"), {3}},
        FoldCase{"GreekAndCyrillicUntouched", Sjis("Α α А а"), Sjis("αа"), {}},
        // ア is 83 41 and チ 83 60: trail bytes that are letters or their case partners.
        FoldCase{"TrailByteThatIsALetter", Sjis("アチa"), "a", {4}},
        FoldCase{"DoubleByteKeyWithALetterTrail", Sjis("チ") + "\x82\x81", Sjis("ア"), {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LinePattern, ABadPatternGivesOnigurumasMessage) {
    auto compiled = LinePattern::Compile("(ab", false);
    ASSERT_TRUE(std::holds_alternative<std::string>(compiled));
    EXPECT_EQ(std::get<std::string>(compiled), "end pattern with unmatched parenthesis");
}

TEST(LinePattern, TheRequiredLiteralIsOnlyWhatEveryMatchHolds) {
    // The second string is a literal run that must stand in each match. In ab+cde? the b may
    // repeat and the e may be missing, which leaves a and cd, and the longer one is taken. An
    // alternation gives nothing, x(?i)abc counts only up to the option, and a ] that comes first
    // in a class is a member of it, so []a]bc gives bc.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ftp[a-z]*", "ftp"},
        {Sjis("^第[0-9]+章"), Sjis("第")},
        {"[0-9]{4}-[0-9]{2}", "-"},
        {"ab+cde?", "cd"},
        {"(ab)*xyz", "xyz"},
        {"[]a]bc", "bc"},
        {"[^]a]b", "b"},
        {"ftp|http", ""},
        {"ab{2}", "a"},
        {"ab{x}c", "ab"},
        {"x(?i)abc", "x"},
        {"\\dabc", ""},
        {"a.b", "a"},
    };
    for (const auto& [pattern, literal] : cases)
        EXPECT_EQ(Compiled(pattern, false).RequiredLiteral(), literal) << pattern;
}

TEST(LinePattern, FirstBytesAreKnownOnlyWhereEveryMatchPlainlyBeginsWithThem) {
    // True needs a first item that is a plain ASCII character or class and occurs at least once:
    // [0-9a-]{2,} qualifies, but [a]{0,2}b does not, as a match may begin with b. Negated classes,
    // escapes, groups, anchors, double-byte characters and alternations count as unknown.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"[fF][tT][pP]", true},   {"[a-z]+x", true},   {"[0-9a-]{2,}", true},  {"x", true},
        {"[a-z]?x", false},       {"[a-z]*", false},   {"[a]{0,2}b", false},   {"[a]{,2}b", false},
        {"[^a]b", false},         {"[\\d]b", false},   {"[[:alpha:]]", false}, {"[]a]", false},
        {Sjis("[ぁ-ん]"), false}, {Sjis("あ"), false}, {".x", false},          {"(a)", false},
        {"[a]|b", false},         {"\\x", false},      {"^x", false},
    };
    for (const auto& [pattern, known] : cases)
        EXPECT_EQ(Compiled(pattern, false).HasFirstBytes(), known) << pattern;
}

TEST(LinePattern, ARunawayLineIsGivenUpAndTheNextLinesAreMatched) {
    // The middle line holds nothing that [^a] could match, while (a*)* has a vast number of ways
    // to split its 100000 a, so the attempt has to be cut off.
    const DocumentText text("xa\r\n" + std::string(100000, 'a') + "\r\nxb");
    const LinePattern pattern = Compiled("(a*)*[^a]", false);
    PatternHitFinder finder(text, pattern, 2, 1 << 20);
    Matches found;
    for (Position from(0);;) {
        const PatternStep step = finder.Next(from);
        if (step.kind == PatternStep::kEnd) break;
        from =
            step.kind == PatternStep::kPending ? step.resumeAt : step.hit.start + step.hit.length;
        if (step.kind == PatternStep::kHit)
            found.emplace_back(step.hit.start.get(), step.hit.length);
    }
    // The first line and its break take 4 bytes, the long line and its break 100002, so the last
    // line starts at 100006. Both x and b match there, one character each.
    const std::int64_t lastLine = 4 + 100000 + 2;
    EXPECT_EQ(found, (Matches{{0, 1}, {lastLine, 1}, {lastLine + 1, 1}}));
    EXPECT_EQ(finder.LinesGivenUp(), 1u);
}

// The narrowing's test of a file, read in pieces of 256 KiB: lines as loading makes them.
TEST(FileMatchesPattern, SeesTheLinesThatLoadingMakes) {
    testing::TempFolder folder;
    const std::string path = testing::Join(folder.path, "f.txt");
    // Rewrites the same file on each call, hence trunc. The ofstream is a temporary that closes at
    // the end of its statement, so the bytes are written out before FileMatchesPattern opens the
    // path.
    const auto matches = [&](const std::string& bytes, const std::string& pattern) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        std::size_t givenUp = 0;
        return FileMatchesPattern(path, Compiled(pattern, false), givenUp);
    };
    // One byte short of a 256 KiB piece. With two bytes cut off, the abc of abcdef ends the first
    // piece and def begins the second; in the case after it, y fills the first piece and the CR
    // begins the second.
    const std::string filler = std::string((256 << 10) - 3, 'x') + "\r\n";
    EXPECT_TRUE(matches(filler.substr(2) + "abcdef", "^abc.*f$"));  // a line across two pieces
    EXPECT_TRUE(matches(filler + "y\rabc", "^abc$"));               // a lone CR is a break
    // The length is given because the literal holds a NUL, at which the string would otherwise
    // end.
    EXPECT_TRUE(matches(std::string("y\nab\0c", 6), "^abc$"));      // NUL bytes dropped
    EXPECT_FALSE(matches("ab\r\nc", "b.c|b\\s+c"));
    EXPECT_FALSE(matches(filler + "abd", "abc"));
}

// The window side: the Edit menu's options and steps, on the in-memory platform.
class PatternSearchTest : public ::testing::Test {
  protected:
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(testing::Join(folder.path, name), std::ios::binary) << bytes;
    }
    // Selecting the file loads it. The check at the end makes sure the view holds the same bytes,
    // so that offsets in the string are positions in the view.
    void Show(const std::string& text) {
        Write("shown.txt", text);
        form.FileListBox1.SetDirectory(folder.path);
        form.FileListBox1.UserSelect(testing::IndexOfFile(form.FileListBox1, "shown.txt"));
        ASSERT_EQ(form.RichEdit1.Text(), text);
    }
    void Search(const std::string& utf8) {
        form.ComboBox1.TakeTextFromUser(utf8);
        fake.Dispatch([&] { form.BitBtn1.Click(); });
    }
    void Press(platform::MenuItem* item) {
        fake.Dispatch([&] { item->ChooseByShortCut(); });
    }
    // PositionTable is a bare array without a length of its own; the number of list entries says
    // how many of its elements count.
    std::vector<std::int32_t> Positions() {
        return std::vector<std::int32_t>(form.PositionTable.get(),
                                         form.PositionTable.get() + form.ListBox1.Count());
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < form.FileListBox1.Count(); ++i)
            names.push_back(form.FileListBox1.Item(i));
        return names;
    }
    std::pair<std::int64_t, std::int64_t> Selection() {
        return {form.RichEdit1.SelStart().get(), form.RichEdit1.SelLength()};
    }

    testing::TempFolder folder;
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
};

TEST_F(PatternSearchTest, TheOptionsAreCheckItemsAfterTheRepairsOffAtStart) {
    const auto& items = form.Edit1->Items();
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item->Name());
    const auto at = std::find(names.begin(), names.end(), "N9");
    ASSERT_NE(at, names.end());
    EXPECT_EQ(std::vector<std::string>(at, names.end()),
              (std::vector<std::string>{"N9", "Regex1", "IgnoreCase1", "N10", "Find1", "FindNext1",
                                        "FindPrev1", "N11", "GoToLine1"}));
    // Below the repairs, the radio items of group 1.
    const platform::MenuItem& before = *items[static_cast<std::size_t>(at - names.begin()) - 1];
    EXPECT_TRUE(before.RadioItem() && before.GroupIndex() == 1) << before.Name();
    EXPECT_FALSE(form.Regex1->Checked());
    EXPECT_FALSE(form.IgnoreCase1->Checked());
    EXPECT_NE(form.Regex1->GroupIndex(), 0);  // what makes a toggle a check item on screen
    form.Regex1->Click();
    form.IgnoreCase1->Click();
    EXPECT_TRUE(form.Regex1->Checked() && form.IgnoreCase1->Checked());
    form.Regex1->Click();
    EXPECT_FALSE(form.Regex1->Checked());
    EXPECT_TRUE(form.IgnoreCase1->Checked());
}

TEST_F(PatternSearchTest, ARegularExpressionListsItsMatchesAndSelectsWhatEachMatched) {
    Show("date 2024-05 and 1999-12\r\nnone\r\n2000-01");
    form.Regex1->Click();
    Search("[0-9]{4}-[0-9]{2}");
    EXPECT_EQ(form.ListMode, lmSearchHits);
    // The word date and its blank take 5 bytes, the second date follows at 5 + 7 + 5 = 17, and
    // 2000-01 stands at 24 + 2 + 4 + 2 = 32.
    EXPECT_EQ(Positions(), (std::vector<std::int32_t>{5, 17, 32}));
    EXPECT_EQ(form.ListBox1.Item(2), "2000-01");
    form.ListBox1.UserSelect(1);
    EXPECT_EQ(Selection(), (std::pair<std::int64_t, std::int64_t>{17, 7}));
    // Ignoring case with a plain text: the plain rule, the text's length selected.
    form.Regex1->Click();
    form.IgnoreCase1->Click();
    Search("DATE");
    EXPECT_EQ(Positions(), (std::vector<std::int32_t>{0}));
    form.ListBox1.UserSelect(0);
    EXPECT_EQ(Selection(), (std::pair<std::int64_t, std::int64_t>{0, 4}));
}

TEST_F(PatternSearchTest, ABadPatternIsReportedAndSearchesNothing) {
    Show("a(b\r\n\r\nc\r\n");
    const std::vector<std::string> headings = testing::EntriesOf(form.ListBox1);
    form.Regex1->Click();
    Search("a(b");
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_EQ(fake.messageBox.shown[0].text,
              "正規表現が正しくありません: end pattern with unmatched parenthesis");
    EXPECT_EQ(fake.messageBox.shown[0].caption, form.VersionTitle);
    EXPECT_EQ(form.ListMode, lmHeadings);
    EXPECT_EQ(testing::EntriesOf(form.ListBox1), headings);
    EXPECT_EQ(form.ComboBox1.Item(0), "a(b");
    // The cursor has to be back to normal on this early way out as well.
    EXPECT_EQ(fake.screen.history.back(), platform::crDefault);
}

TEST_F(PatternSearchTest, LinesThatRunAwayAreCountedInOneReportAtTheEnd) {
    const std::string runaway(50000, 'a');
    Show("xa\r\n" + runaway + "\r\n" + runaway + "\r\nxb");
    form.Regex1->Click();
    Search("(a*)*[^a]");
    // The x of the first line and the x and b of the last, found although the two lines between
    // them were given up.
    EXPECT_EQ(form.ListBox1.Count(), 3u);
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_EQ(fake.messageBox.shown[0].text, LinesGivenUpMessage(2));
    EXPECT_FALSE(fake.messageBox.shown[0].error);
}

TEST_F(PatternSearchTest, EscapeOrTheButtonStopsTheSearchWhichKeepsItsMatchesAndSaysHowFarItGot) {
    const std::pair<const char*, std::function<void()>> stops[] = {
        {"Escape", [&] { form.Form1.UserEscape(); }},
        {"the button", [&] { form.BitBtn1.Click(); }},
    };
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        fake.messageBox.shown.clear();
        Show("x1\r\nx2\r\nx3\r\n");
        // Set, not clicked: a click would toggle the option off again in the second round.
        form.Regex1->SetChecked(true);
        const std::size_t history = form.ComboBox1.Count();
        // Pumps 1 and 2 come before the first two matches are listed.
        fake.app.PostAtPump(3, stop);
        Search("x[0-9]");
        EXPECT_EQ(Positions(), (std::vector<std::int32_t>{0, 4}));
        EXPECT_EQ(form.HitLengths.size(), 2u);
        ASSERT_EQ(fake.messageBox.shown.size(), 1u);
        EXPECT_EQ(fake.messageBox.shown[0].text,
                  "検索を中止しました（全 4 行のうち 2 行目まで検索しました）");
        EXPECT_FALSE(form.PatternSearchRunning);
        EXPECT_LE(form.ComboBox1.Count(), history + 1);  // the stopping click records nothing
        // Afterwards Escape does nothing and the button searches again.
        form.Form1.UserEscape();
        Search("x[0-9]");
        EXPECT_EQ(Positions(), (std::vector<std::int32_t>{0, 4, 8}));
        EXPECT_EQ(fake.messageBox.shown.size(), 1u);
    }
}

TEST_F(PatternSearchTest, ASearchWhoseTextIsReplacedEndsAtOnceAndSaysNothing) {
    Write("other.txt", "other\r\n");
    // Each of these takes the searched text away from under the running search, which has to
    // notice this and leave the new state alone.
    const std::pair<const char*, std::function<void()>> replacements[] = {
        {"another file",
         [&] {
             form.FileListBox1.UserSelect(testing::IndexOfFile(form.FileListBox1, "other.txt"));
         }},
        {"a repair", [&] { form.EUC1->Click(); }},
        {"the no-file state", [&] { form.NoSelectedFile(); }},
    };
    const std::string runaway(50000, 'a');
    for (const auto& [name, replace] : replacements) {
        SCOPED_TRACE(name);
        fake.messageBox.shown.clear();
        // A line given up and a match in the first stretch, then the replacement.
        Show(runaway + "\r\nxb\r\n" + runaway + "\r\n");
        form.Regex1->SetChecked(true);
        fake.app.PostAtPump(2, replace);
        Search("(a*)*[^a]");
        // The first stretch gave up a line, which a finished search would report; with the text
        // replaced, that count is dropped.
        EXPECT_TRUE(fake.messageBox.shown.empty());
        EXPECT_FALSE(form.PatternSearchRunning);
        // Nothing of the search stands in the list: the new text's headings, or nothing.
        EXPECT_TRUE(form.ListMode == lmHeadings || form.ListBox1.Count() == 0);
    }
}

// Lines that all run away: the search gives the rest of the text up by itself in about
// kTimeForLinesGivenUp, with the matches it found, and says so.
TEST_F(PatternSearchTest, AFileWhoseLinesAllRunAwayEndsByItself) {
    std::string text = "a1x\r\n";
    // Only a1x can match. In the long lines the 1 is the last character, so the final dot has
    // nothing to match, and a*a+ goes through the splits of 4000 a before the line is given up.
    for (int i = 0; i < 2000; ++i) text += std::string(4000, 'a') + "1\r\n";
    Show(text);
    form.Regex1->SetChecked(true);
    Search("a*a+1.");
    EXPECT_EQ(Positions(), (std::vector<std::int32_t>{0}));
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    const std::string& report = fake.messageBox.shown[0].text;
    const std::string said =
        "正規表現の照合に時間がかかりすぎる行が続くため、検索を中止しました（全 2,002 行のうち ";
    EXPECT_TRUE(report.starts_with(said)) << report;
    EXPECT_NE(report.find("行は正規表現の照合に時間がかかりすぎるため検索できませんでした"),
              std::string::npos)
        << report;
    // Reaching the last line would mean that the search had gone through the whole text instead of
    // breaking off.
    EXPECT_EQ(report.find("全 2,002 行のうち 2,002 行目"), std::string::npos) << report;
}

TEST_F(PatternSearchTest, NextAndPreviousStepThroughTheListAndStopAtItsEnds) {
    Show("A\r\n\r\nB\r\n\r\nC\r\n");
    ASSERT_EQ(form.ListBox1.Count(), 3u);
    const auto selected = [&] { return form.ListBox1.ItemIndex(); };
    Press(form.FindPrev1);  // none selected: the last
    EXPECT_EQ(selected(), 2);
    Press(form.FindNext1);  // past the end: nothing
    EXPECT_EQ(selected(), 2);
    form.ListBox1.SetItemIndex(-1);
    Press(form.FindNext1);  // none selected: the first
    EXPECT_EQ(selected(), 0);
    Press(form.FindNext1);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(form.RichEdit1.SelStart(), 5_pos);  // the heading's jump, as a click makes it
    // From entry 1 the first press reaches entry 0 and the second has nowhere to go.
    Press(form.FindPrev1);
    Press(form.FindPrev1);
    EXPECT_EQ(selected(), 0);

    // Search hits: the step selects the hit's text.
    form.Regex1->Click();
    Search("[BC]");
    // The new list starts with nothing selected, so this step takes its first entry, the B at 5.
    Press(form.FindNext1);
    EXPECT_EQ(Selection(), (std::pair<std::int64_t, std::int64_t>{5, 1}));
    Press(form.FindNext1);
    EXPECT_EQ(Selection(), (std::pair<std::int64_t, std::int64_t>{10, 1}));

    // An empty list offers neither step.
    Search("Z");
    EXPECT_EQ(form.ListBox1.Count(), 0u);
    Press(form.FindNext1);
    EXPECT_FALSE(form.FindNext1->Enabled());
    EXPECT_FALSE(form.FindPrev1->Enabled());
    EXPECT_EQ(selected(), -1);
}

TEST_F(PatternSearchTest, NarrowingKeepsTheFilesWithAMatchingLine) {
    Write("a.txt", "foo12\r\n");
    Write("b.txt", "1\r\n2\r\nbar");
    Write("c.txt", "x\r\nFOO");
    Write("d.txt", Sjis("１２ｆｏｏ"));
    // Only the folder is set and no file is selected, so the searches below narrow the file list
    // instead of listing hits.
    form.FileListBox1.SetDirectory(folder.path);
    form.Regex1->Click();
    // a.txt matches by its 12. b.txt has its digits on separate lines, c.txt has FOO in capitals,
    // and the digits of d.txt are full width, which [0-9] does not cover.
    Search("[0-9]{2}|^foo$");
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt"}));

    // Lists the whole folder again; otherwise the next search would only see the files the last
    // one left.
    form.FileListBox1.Update();
    form.IgnoreCase1->Click();
    Search("^foo");
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt", "c.txt"}));

    // Ignoring case with a plain text.
    form.FileListBox1.Update();
    // Regex1 goes off while IgnoreCase1 stays on, so the full-width capitals find ｆｏｏ in d.txt but
    // not the ASCII foo of a.txt.
    form.Regex1->Click();
    Search("ＦＯＯ");
    EXPECT_EQ(Files(), (std::vector<std::string>{"d.txt"}));
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

}  // namespace
}  // namespace velmora
