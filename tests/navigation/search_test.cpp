/*
 * Runs a whole form on a fake platform: text is typed into ComboBox1, BitBtn1 is clicked, and the
 * lists, cursor and message boxes are compared with what a user would see. Once Show has selected
 * a file, a click fills ListBox1 with hits and PositionTable with their byte offsets. In the
 * narrowing tests no file is selected, and the same click cuts FileListBox1 down to the files that
 * hold the text. Work posted to a numbered pump of the fake application runs in the middle of a
 * hit search, which is how edits and clicks during a search are tried. The last tests call the
 * message and number formatting functions directly.
 */
#include "navigation/search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/form1.h"
#include "navigation/navigation_texts.h"
#include "platform/failure.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"
#include "viewer/cp932.h"

namespace velmora {
namespace {

using namespace index_literals;

using Hits = std::vector<std::pair<std::string, std::int32_t>>;

class SearchTest : public ::testing::Test {
  protected:
    // Binary mode keeps CR LF and NUL bytes as given. The temporary stream closes at the end of
    // the statement, so the file is complete before the form reads it.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(testing::Join(folder.path, name), std::ios::binary) << bytes;
    }
    // Shows `text` as the document of the file selected in the file list.
    void Show(const std::string& text) {
        // The file has to exist before SetDirectory reads the folder, or FileIndex would not find
        // it. The text must already be in loaded form, with CR LF breaks and no NUL, because the
        // box is compared with it unchanged. A failed ASSERT leaves only this helper; the calling
        // test goes on.
        Write("shown.txt", text);
        form.FileListBox1.SetDirectory(folder.path);
        form.FileListBox1.UserSelect(FileIndex("shown.txt"));
        ASSERT_EQ(form.RichEdit1.Text(), text);
        // The folder's read and the load show the hourglass too; the search's own follows.
        fake.screen.history.clear();
    }
    // Gives the first entry of that name, or -1 when the list has none, which as an int can be
    // passed to UserSelect as no row.
    int FileIndex(const std::string& name) {
        for (std::size_t i = 0; i < form.FileListBox1.Count(); ++i)
            if (form.FileListBox1.Item(i) == name) return static_cast<int>(i);
        return -1;
    }
    // Takes UTF-8, as the box does, while documents and offsets are in code page 932 bytes. The
    // click runs the search to its end, including work posted to its pumps, so callers can check
    // results straight away.
    void Search(const std::string& utf8) {
        form.ComboBox1.TakeTextFromUser(utf8);
        fake.Dispatch([&] { form.BitBtn1.Click(); });
    }
    // Pairs row i with PositionTable[i] and reads the table only up to the row count, since
    // entries past it belong to no row. Headings use the same list and table, so this serves both
    // list modes.
    Hits ListedHits() {
        Hits hits;
        for (std::size_t i = 0; i < form.ListBox1.Count(); ++i)
            hits.emplace_back(std::string(form.ListBox1.Item(i)), form.PositionTable[i]);
        return hits;
    }
    std::vector<std::int32_t> HitPositions() {
        std::vector<std::int32_t> positions;
        for (const auto& hit : ListedHits()) positions.push_back(hit.second);
        return positions;
    }
    std::vector<std::string> History() {
        std::vector<std::string> items;
        for (std::size_t i = 0; i < form.ComboBox1.Count(); ++i)
            items.push_back(form.ComboBox1.Item(i));
        return items;
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < form.FileListBox1.Count(); ++i)
            names.push_back(form.FileListBox1.Item(i));
        return names;
    }

    testing::TempFolder folder;
    testing::FakePlatform fake;
    // Declared after `fake` because it is built from the fake's services; members are destroyed in
    // reverse order, so the form goes before the platform it uses.
    TForm1 form{fake.Services(), {}};
};

// Only the newest entry is compared. With B, A, Velmora in the box, searching A adds a second A on
// top although an older one exists; searching A once more adds nothing.
TEST_F(SearchTest, HistoryTakesEachTextUnlessItIsTheNewest) {
    Search("Velmora");
    EXPECT_EQ(History(), (std::vector<std::string>{"Velmora"}));
    form.ComboBox1.Insert(0, "A");  // start from a known newest entry instead
    const std::vector<std::pair<std::string, std::vector<std::string>>> steps = {
        {"A", {"A", "Velmora"}},
        {"B", {"B", "A", "Velmora"}},
        {"A", {"A", "B", "A", "Velmora"}},
        {"A", {"A", "B", "A", "Velmora"}},
    };
    for (const auto& [text, history] : steps) {
        Search(text);
        EXPECT_EQ(History(), history) << "after searching " << text;
    }
}

// The headings listed by Show must survive, and the mode with them. Show cleared the cursor
// history, so the default cursor found at its end was set by the search itself.
TEST_F(SearchTest, AnEmptyTextChangesNothing) {
    Show("abc\r\n");
    const Hits headings = ListedHits();
    Search("");
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(form.ListMode, lmHeadings);
    EXPECT_EQ(ListedHits(), headings);
    EXPECT_EQ(fake.screen.history.back(), platform::crDefault);
}

// `positions` are byte offsets into the code page 932 text, not character counts: the second あ of
// a three-character text is at 4.
struct HitCase {
    const char* name;
    std::string text;
    std::string searched;  // UTF-8, as the box holds it
    std::vector<std::int32_t> positions;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class SearchHits : public SearchTest, public ::testing::WithParamInterface<HitCase> {};

// After a hit at p the search resumes at p + 2, whatever the length of the key. Exactly two cursor
// changes are expected, hourglass and then default, even when nothing is found.
TEST_P(SearchHits, ListsEveryHitTwoPositionsApartAtLeast) {
    const HitCase& c = GetParam();
    Show(c.text);
    Search(c.searched);
    EXPECT_EQ(form.ListMode, lmSearchHits);
    EXPECT_EQ(HitPositions(), c.positions);
    EXPECT_EQ(fake.screen.history, (std::vector<int>{platform::crHourGlass, platform::crDefault}));
}

// In "aaaaa" the key "aa" is found at 0 and, resuming at 2, at 2; resuming at 4 leaves a single
// byte, so the list ends. In "aardvark" the a at 1 is skipped and the next one found is at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchHits,
    ::testing::Values(HitCase{"CaseCounts", "ABC abc", "abc", {4}},
                      HitCase{"NoHitLeavesAnEmptyHitList", "ABC", "abc", {}},
                      HitCase{"OverlapSkipsTheNextByte", "aaaa", "a", {0, 2}},
                      HitCase{"OverlappingHits", "aaaaa", "aa", {0, 2}},
                      HitCase{"Aardvark", "aardvark", "a", {0, 5}},
                      HitCase{"AsciiLetterInsideADoubleByteCharacter",
                              std::string("\x83\x41\x83\x41") + "A",
                              "A",
                              {4}},
                      HitCase{"DoubleByteTextIsSearchedInItsCodePage932Form",
                              "\x82\xA0\x82\xA2\x82\xA0",
                              "あ",
                              {0, 4}},
                      HitCase{"ATextWithoutCodePage932FormFindsNothing", "abc", "a😀", {}}),
    [](const auto& param) { return std::string(param.param.name); });

// The ten words take 10 bytes each, the break 2 and "the end " 8, so the last hit is at 110 of 117
// bytes and its excerpt is the 7 bytes left. The hit at 50 covers bytes 50 to 113 and so crosses
// the break at 100.
TEST_F(SearchTest, ExcerptsAreSixtyFourBytesOrTheRestOfTheText) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += "word" + std::string(6, static_cast<char>('0' + i));
    text += "\r\nthe end word789";  // the last hit is 10 bytes before the end
    Show(text);
    Search("word");
    const Hits hits = ListedHits();
    ASSERT_EQ(hits.size(), 11u);
    EXPECT_EQ(hits[0], std::make_pair(text.substr(0, 64), 0));
    EXPECT_EQ(hits[5].first, text.substr(50, 64));  // spans the line break
    EXPECT_EQ(hits[10],
              std::make_pair(std::string("word789"), static_cast<std::int32_t>(text.size() - 7)));
    Search("d789");
    ASSERT_EQ(ListedHits().size(), 1u);
    EXPECT_EQ(ListedHits()[0].first, "d789");
}

// The text has 66 bytes: x at 0, a from 1 to 63, and one double-byte character at 64 and 65. The
// excerpt from 0 stops at byte 63. Hits for a fall on the odd offsets up to 63, where three bytes
// remain.
TEST_F(SearchTest, AnExcerptMayEndInsideADoubleByteCharacter) {
    const std::string text = "x" + std::string(63, 'a') + "\x82\xA0";
    Show(text);
    Search("x");
    EXPECT_EQ(ListedHits(), (Hits{{text.substr(0, 64), 0}}));
    Search("a");
    ASSERT_FALSE(ListedHits().empty());
    EXPECT_EQ(ListedHits().back().first, "a\x82\xA0");
}

// Each gap is 1,500,000 bytes and each word 4, which puts the hits at 0, 1500004 and 3000008.
TEST_F(SearchTest, HitsFarApartAreAllFound) {
    const std::string gap(1500000, '.');
    Show("word" + gap + "word" + gap + "word");
    Search("word");
    EXPECT_EQ(HitPositions(), (std::vector<std::int32_t>{0, 1500004, 3000008}));
}

TEST_F(SearchTest, SelectingAHitSelectsTheBoxTextLengthFromIt) {
    Show("one word, two words, \x82\xA0\x82\xA2 three");
    Search("word");
    ASSERT_EQ(HitPositions(), (std::vector<std::int32_t>{4, 14}));
    form.ListBox1.UserSelect(1);
    EXPECT_EQ(form.RichEdit1.SelStart(), 14_pos);
    EXPECT_EQ(form.RichEdit1.SelLength(), 4);
    // The length is worked out from the box when the row is clicked, not kept from the search. It
    // counts code page 932 bytes, so あい gives 4; a text without such a form gives 0, as an empty
    // one does.
    const std::vector<std::pair<std::string, std::int64_t>> edits = {
        {"abc", 3}, {"あい", 4}, {"😀", 0}, {"", 0}};
    for (const auto& [edited, length] : edits) {
        form.ComboBox1.TakeTextFromUser(edited);
        form.ListBox1.UserSelect(0);
        EXPECT_EQ(form.RichEdit1.SelStart(), 4_pos) << edited;
        EXPECT_EQ(form.RichEdit1.SelLength(), length) << edited;
    }
}

// The first text has 50 hits more than the table can hold, so the list stops when the table is
// full and the note appears. Hits lie 2 bytes apart, hence the last offset of twice the last
// index.
TEST_F(SearchTest, TheTableCapacityCompletesTheListAndANoteSaysSo) {
    std::string text;
    for (std::size_t i = 0; i < PositionTableCapacity + 50; ++i) text += "a ";
    Show(text);
    Search("a");
    ASSERT_EQ(form.ListBox1.Count(), PositionTableCapacity);
    EXPECT_EQ(form.PositionTable[PositionTableCapacity - 1], 2 * (PositionTableCapacity - 1));
    EXPECT_EQ(form.ListBox1.Note(), "先頭の 1,000,000 件のみ表示しています");
    // Exactly as many hits as the table holds: the list is whole.
    Show(text.substr(0, 2 * PositionTableCapacity));
    Search("a");
    EXPECT_EQ(form.ListBox1.Count(), PositionTableCapacity);
    EXPECT_EQ(form.ListBox1.Note(), "");
}

// Sets the text and calls SetList1 directly, with no file involved. Filling the table exactly
// gives no note; one heading more does.
TEST_F(SearchTest, TheHeadingListStopsAtTheTableCapacityAndANoteSaysSo) {
    std::string text;
    for (std::size_t i = 0; i < PositionTableCapacity; ++i) text += "h\r\n\r\n";
    form.RichEdit1.SetText(text);
    form.SetList1();
    EXPECT_EQ(form.ListBox1.Count(), PositionTableCapacity);
    EXPECT_EQ(form.ListBox1.Note(), "");
    form.RichEdit1.SetText(text + "last\r\n");
    form.SetList1();
    EXPECT_EQ(form.ListBox1.Count(), PositionTableCapacity);
    // A heading after a blank line is recorded at that blank line's break, 2 bytes before its own
    // text. Heading i begins at 5 * i and is therefore stored as 5 * i - 2.
    EXPECT_EQ(form.PositionTable[PositionTableCapacity - 1], 5 * (PositionTableCapacity - 1) - 2);
    EXPECT_EQ(form.ListBox1.Note(), "先頭の 1,000,000 件のみ表示しています");
}

// A key that has no code page 932 form ends like one that is merely absent: hit mode, no rows and
// the note. The note must go both when a later search has hits and when the headings are listed
// again.
TEST_F(SearchTest, ASearchWithoutHitsSaysSoInANoteAndListsNothing) {
    Show("abc\r\n");
    for (const char* searched : {"x", "a😀"}) {
        Search(searched);
        EXPECT_EQ(form.ListBox1.Count(), 0u) << searched;
        EXPECT_EQ(form.ListMode, lmSearchHits);
        EXPECT_EQ(form.ListBox1.Note(), "見つかりませんでした");
    }
    Search("b");
    EXPECT_EQ(form.ListBox1.Note(), "");
    Search("x");
    form.SetList1();
    EXPECT_EQ(form.ListBox1.Note(), "");
}

// The first hit, at 0, is found with "ab". The box then holds "b", and the search resumes at 2 and
// finds 4, 7 and 10. The history keeps the text the search began with.
TEST_F(SearchTest, AnEditOfTheBoxDuringTheSearchTakesEffectAtTheNextHit) {
    Show("ab ab ab ab");
    // Pump 1 comes before the first hit, pump 2 before the second.
    fake.app.PostAtPump(2, [&] { form.ComboBox1.TakeTextFromUser("b"); });
    Search("ab");
    EXPECT_EQ(HitPositions(), (std::vector<std::int32_t>{0, 4, 7, 10}));
    EXPECT_EQ(History(), (std::vector<std::string>{"ab"}));
}

// Pump 3 comes before the third hit, so the two rows already listed stay and the mode remains that
// of a hit list.
TEST_F(SearchTest, EmptyingTheBoxDuringTheSearchEndsIt) {
    Show("ab ab ab ab");
    fake.app.PostAtPump(3, [&] { form.ComboBox1.TakeTextFromUser(""); });
    Search("ab");
    EXPECT_EQ(HitPositions(), (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(form.ListMode, lmSearchHits);
}

// By pump 3 the rows for 0 and 3 exist, so row 1 can be clicked. The click must neither stop the
// search nor lose its selection to the hits added afterwards.
TEST_F(SearchTest, AHitClickedDuringTheSearchIsSelected) {
    Show("ab ab ab ab");
    fake.app.PostAtPump(3, [&] { form.ListBox1.UserSelect(1); });
    Search("ab");
    EXPECT_EQ(HitPositions(), (std::vector<std::int32_t>{0, 3, 6, 9}));
    EXPECT_EQ(form.RichEdit1.SelStart(), 3_pos);
    EXPECT_EQ(form.RichEdit1.SelLength(), 2);
}

// Loading the other file replaces both the text and the list while the search is still running.
// The search must notice this on return from the pump and add nothing, or its hits would mix with
// the new headings. The second heading is stored as 7, the start of the blank line before it.
TEST_F(SearchTest, AFileClickedDuringTheSearchEndsItWithTheNewHeadings) {
    Write("other.txt", "Other\r\n\r\nab heading\r\n");
    Show("ab ab ab ab ab ab");
    fake.app.PostAtPump(3, [&] { form.FileListBox1.UserSelect(FileIndex("other.txt")); });
    Search("ab");
    EXPECT_EQ(form.RichEdit1.Text(), "Other\r\n\r\nab heading\r\n");
    EXPECT_EQ(form.ListMode, lmHeadings);
    EXPECT_EQ(ListedHits(), (Hits{{"Other", 0}, {"ab heading", 7}}));
}

// The second search runs to its end inside a pump of the first, which must then stop without
// touching the list or the table. "b a" is found at 1, 4, 7, 10 and 13, and the excerpt from 4 is
// the 13 bytes left. The cursor must be the default once both have returned.
TEST_F(SearchTest, ASecondSearchDuringTheSearchEndsTheFirst) {
    Show("ab ab ab ab ab ab");
    fake.app.PostAtPump(3, [&] { Search("b a"); });
    Search("ab");
    EXPECT_EQ(HitPositions(), (std::vector<std::int32_t>{1, 4, 7, 10, 13}));
    EXPECT_EQ(ListedHits()[1].first, "b ab ab ab ab");
    EXPECT_EQ(History(), (std::vector<std::string>{"b a", "ab"}));
    EXPECT_EQ(fake.screen.history.back(), platform::crDefault);
}

// Each file tries one rule of matching: b.txt holds the key only after 3,000,000 other bytes,
// c.txt ends in a lone LF, d.txt matches once its NUL is gone, and in e.txt the first p is a trail
// byte, so "pple" does not start on a character.
class NarrowingTest : public SearchTest {
  protected:
    NarrowingTest() {
        Write("a.txt", "apple\r\n");
        Write("b.txt", std::string(3000000, '.') + "banana and apple");
        Write("c.txt", "cherry\n");
        Write("d.txt", std::string("ap\0ple", 6));  // NUL bytes are dropped on loading
        Write("e.txt", "\x83\x41\x83\x70ple");      // "pple" inside double-byte characters
    }
    // Reads the folder without selecting a file, which is the state in which a search narrows the
    // file list instead of listing hits.
    void ReadFolder(const std::string& mask = "*.txt") {
        form.FileListBox1.SetDirectory(folder.path);
        form.FileListBox1.SetMask(mask);
        // Reading the folder shows the hourglass too; the search's own follows.
        fake.screen.history.clear();
    }
};

TEST_F(NarrowingTest, KeepsTheFilesThatHoldTheTextAndLeavesTheViewAlone) {
    ReadFolder();
    const std::string shown = form.RichEdit1.Text();
    const Hits headings = ListedHits();
    Search("pple");
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt", "b.txt", "d.txt"}));
    EXPECT_EQ(form.RichEdit1.Text(), shown);
    EXPECT_EQ(ListedHits(), headings);
    EXPECT_EQ(form.ListMode, lmHeadings);
    // Narrowing does not pump messages, unlike a hit search, so posted clicks and edits cannot run
    // halfway through it.
    EXPECT_EQ(fake.app.pumps, 0);
    EXPECT_EQ(fake.screen.history, (std::vector<int>{platform::crHourGlass, platform::crDefault}));
}

// c.txt stores "cherry" with a lone LF, which matches the CR LF of the key only after line breaks
// are brought to their loaded form.
TEST_F(NarrowingTest, LineBreaksAreMatchedAsLoadingMakesThem) {
    ReadFolder();
    Search("y\r\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"c.txt"}));
}

TEST_F(NarrowingTest, AnEmptyResultSaysSoInANoteUntilTheListIsReadAgain) {
    ReadFolder();
    for (const char* searched : {"apple😀", "nowhere"}) {
        Search(searched);
        EXPECT_TRUE(Files().empty()) << searched;
        EXPECT_EQ(form.FileListBox1.Note(), "見つかりませんでした");
        // Reading the folder again removes the note and brings back the full list. Without it the
        // next search would start from the empty list, because narrowing works on the entries
        // currently shown.
        form.FileListBox1.Update();
        EXPECT_EQ(form.FileListBox1.Note(), "");
    }
    Search("pple");
    EXPECT_EQ(form.FileListBox1.Note(), "");
}

TEST_F(NarrowingTest, AnEmptyListStaysEmpty) {
    ReadFolder("*.none");
    ASSERT_TRUE(Files().empty());
    Search("apple");
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

// c.txt fits both parts of the mask and so has two entries. Each is kept or dropped by itself, so
// "erry" leaves both.
TEST_F(NarrowingTest, AFileListedTwiceIsTestedTwice) {
    ReadFolder("*.txt;c*");
    ASSERT_EQ(Files(),
              (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "c.txt", "d.txt", "e.txt"}));
    Search("erry");
    EXPECT_EQ(Files(), (std::vector<std::string>{"c.txt", "c.txt"}));
    ReadFolder("*.txt;c*");
    form.FileListBox1.Update();
    Search("apple");
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt", "b.txt", "d.txt"}));
}

class NarrowingFailure : public NarrowingTest,
                         public ::testing::WithParamInterface<testing::UnreadableWay> {};

TEST_P(NarrowingFailure, KeepsTheUnreadableFileNarrowsTheRestAndSaysSoOnce) {
    if (const auto reason = testing::WhyUnavailable(GetParam())) GTEST_SKIP() << *reason;
    form.FormCreate();
    ReadFolder();
    // Made after the folder was read, so that c.txt already has its entry, and kept alive to the
    // end of the test so that the file is still unreadable when the search reaches it.
    const testing::UnreadableFile bad(GetParam(), testing::Join(folder.path, "c.txt"));
    Search("pple");
    // c.txt may or may not hold the text; the files before and after it are narrowed.
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_EQ(fake.messageBox.shown[0].text,
              std::string("ﾌｧｲﾙ c.txt は開けません.\n") + testing::CauseOf(GetParam()));
    EXPECT_EQ(fake.messageBox.shown[0].caption, "Velmora ver.1.13");
    EXPECT_TRUE(fake.messageBox.shown[0].error);
    // The failure must not leave the hourglass on, and the text still enters the history.
    EXPECT_EQ(fake.screen.history, (std::vector<int>{platform::crHourGlass, platform::crDefault}));
    EXPECT_EQ(History(), (std::vector<std::string>{"pple"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, NarrowingFailure, ::testing::ValuesIn(testing::kUnreadableWays),
                         testing::UnreadableWayName());

TEST_F(NarrowingTest, ManyUnreadableFilesAreNamedFirstFewThenCounted) {
    form.FormCreate();
    const std::vector<std::string> gone = {"u1.txt", "u2.txt", "u3.txt", "u4.txt",
                                           "u5.txt", "u6.txt", "u7.txt"};
    for (const std::string& name : gone) Write(name, "apple");
    ReadFolder();
    // Removed only after ReadFolder, so the names are still listed when the search tries to open
    // them. Of the seven, five are named with their cause and the other two are counted.
    for (const std::string& name : gone) std::filesystem::remove(testing::Join(folder.path, name));
    Search("pple");
    std::vector<std::string> expected = {"a.txt", "b.txt", "d.txt"};
    expected.insert(expected.end(), gone.begin(), gone.end());
    EXPECT_EQ(Files(), expected);
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_EQ(
        fake.messageBox.shown[0].text,
        "ﾌｧｲﾙ u1.txt は開けません.\n見つかりません\nﾌｧｲﾙ u2.txt は開けません.\n見つかりません\n"
        "ﾌｧｲﾙ u3.txt は開けません.\n見つかりません\nﾌｧｲﾙ u4.txt は開けません.\n見つかりません\n"
        "ﾌｧｲﾙ u5.txt は開けません.\n見つかりません\nほか 2 個のﾌｧｲﾙも開けません.");
}

// Both kinds of failure share the five named places, taken in the given order. Of the two files
// left, big3.txt and c.txt, each is counted under its own kind, with the unopened ones first even
// though big3.txt comes earlier. An empty cause, as for a.txt, adds no line.
TEST(UnreadableFilesMessage, SaysOfAFileThatFoundNoMemoryThatItWasNotSearched) {
    const std::vector<UnsearchedFile> files = {
        {"big1.txt", {}, true}, {"gone.txt", "見つかりません", false}, {"big2.txt", {}, true},
        {"a.txt", {}, false},   {"b.txt", "フォルダです", false},      {"big3.txt", {}, true},
        {"c.txt", "x", false}};
    EXPECT_EQ(UnreadableFilesMessage(files),
              "ﾌｧｲﾙ big1.txt はメモリが不足して検索できません.\n"
              "ﾌｧｲﾙ gone.txt は開けません.\n見つかりません\n"
              "ﾌｧｲﾙ big2.txt はメモリが不足して検索できません.\n"
              "ﾌｧｲﾙ a.txt は開けません.\n"
              "ﾌｧｲﾙ b.txt は開けません.\nフォルダです\n"
              "ほか 1 個のﾌｧｲﾙも開けません.\n"
              "ほか 1 個のﾌｧｲﾙもメモリが不足して検索できません.");
}

// The cases sit where grouping can go wrong: zero, the step from 999 to 1,000, a full leading
// group (123,456 has no comma in front) and a number with two commas.
TEST(GroupedNumber, PutsACommaBetweenEveryThreeDigits) {
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1000000, "1,000,000"}};
    for (const auto& [number, text] : cases) EXPECT_EQ(GroupedNumber(number), text);
}

}  // namespace
}  // namespace velmora
