/*
 * Tests how a filter string of alternating descriptions and mask lists becomes the entries of a
 * combo box, and how the selected entry's masks reach the linked file list. Each of the two
 * controls gets its own counting peer, so a rebuilt entry list can be told from a new reading of
 * the folder. The last tests compare the built-in filter table with what the box shows and with
 * the separate text files mask.
 */
#include "browser/filter_combo_box.h"

#include <gtest/gtest.h>

#include "browser/file_list_box.h"
#include "browser/filter_table.h"
#include "browser/mask_match.h"
#include "browser_test_support.h"

namespace velmora {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs EntriesOf(const FilterComboBox& box) {
    Pairs entries;
    for (std::size_t i = 0; i < box.Count(); ++i)
        entries.emplace_back(box.Description(i), box.MaskList(i));
    return entries;
}

// A filter box linked to a file list that reads a real folder, so that every reading counts.
class FilterComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the peer is attached, so this first reading is not in the
        // peer's count.
        files.SetDirectory(folder.Path());
        files.SetPeer(&filePeer);
        box.SetFileList(&files);
        box.SetPeer(&boxPeer);
    }
    testing::BrowserFolder folder;
    testing::CountingPeer filePeer;
    testing::CountingPeer boxPeer;
    FileListBox files{"FileListBox1", {}};
    FilterComboBox box{"FilterComboBox1", {}};
};

TEST(FilterComboBox, RebuildsEntriesFromOddFilterStrings) {
    // Pieces pair up from the left and semicolons stay inside a mask list. A single bar already
    // ends an empty description and leaves an empty mask list; a second bar merely closes that
    // list, so both strings give one empty entry.
    const struct {
        const char* filter;
        Pairs entries;
    } cases[] = {
        {"Text|*.TXT", {{"Text", "*.TXT"}}},
        {"Text|*.TXT;*.DOC|C|*.C", {{"Text", "*.TXT;*.DOC"}, {"C", "*.C"}}},
        // A trailing description without "|" is dropped.
        {"Text|*.TXT|Orphan", {{"Text", "*.TXT"}}},
        {"Orphan", {}},
        {"Text|*.TXT|C|", {{"Text", "*.TXT"}, {"C", ""}}},
        {"|", {{"", ""}}},
        {"||", {{"", ""}}},
        {"A||B|*.B", {{"A", ""}, {"B", "*.B"}}},
        {"A|*.A|B|*.B|C", {{"A", "*.A"}, {"B", "*.B"}}},
    };
    for (const auto& c : cases) {
        FilterComboBox box{"FilterComboBox1", {}};
        box.SetFilter(c.filter);
        EXPECT_EQ(EntriesOf(box), c.entries) << c.filter;
        // With no entries there is nothing to select, hence -1.
        EXPECT_EQ(box.ItemIndex(), c.entries.empty() ? -1 : 0) << c.filter;
    }
}

TEST_F(FilterComboBoxTest, ANewFilterSelectsAndAppliesEntryOne) {
    box.SetFilter("C|*.C|Text|*.TXT");
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(files.Mask(), "*.C");
    EXPECT_EQ(boxPeer.entriesChanged, 1);
}

TEST_F(FilterComboBoxTest, AFilterWithoutEntriesAppliesEverything) {
    // Set first so that the "*.*" below can only come from SetFilter.
    files.SetMask("*.C");
    box.SetFilter("Orphan");
    EXPECT_EQ(files.Mask(), "*.*");
}

TEST_F(FilterComboBoxTest, FilterIsComparedIgnoringTheCaseOfAToZOnly) {
    box.SetFilter("Text|*.TXT");
    box.UserPick(0);
    // Only ASCII letter case differs, so the call is ignored as a whole: the old spelling stays,
    // the mask stays and the entry count remains at 1.
    box.SetFilter("TEXT|*.txt");
    EXPECT_EQ(box.Filter(), "Text|*.TXT");
    EXPECT_EQ(files.Mask(), "*.TXT");
    EXPECT_EQ(boxPeer.entriesChanged, 1);
    // "ｔ" (fullwidth) is not an ASCII letter.
    box.SetFilter(
        "\xEF\xBD\x94"
        "ext|*.TXT");
    EXPECT_EQ(boxPeer.entriesChanged, 2);
}

TEST_F(FilterComboBoxTest, PickingAnEntryAppliesItAndTheSameOneReadsNothing) {
    box.SetFilter("C|*.C|Text|*.TXT");
    // SetFilter has already applied "*.C", so the picks are measured against this starting value.
    const int readings = filePeer.entriesChanged;
    box.UserPick(1);
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(files.Mask(), "*.TXT");
    EXPECT_EQ(filePeer.entriesChanged, readings + 1);
    box.UserPick(1);
    EXPECT_EQ(filePeer.entriesChanged, readings + 1);
    box.UserPick(7);  // no such entry
    EXPECT_EQ(box.ItemIndex(), 1);
}

TEST_F(FilterComboBoxTest, InstallingTheTableListsSevenTypesAndSetsTheMaskOnce) {
    InstallFilterTable(box);
    ASSERT_EQ(box.Count(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(box.Description(i), FilterTable[i].description);
        EXPECT_EQ(box.MaskList(i), FilterTable[i].masks);
    }
    EXPECT_EQ(box.Description(0), "ASCII形式ファイル");
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(files.Mask(), FilterTable[0].masks);
    // The box reports one change for each of its seven entries, while the list reads the folder
    // once. Applying a mask at every added entry would show up here as more readings.
    EXPECT_EQ(filePeer.entriesChanged, 1);
    EXPECT_EQ(boxPeer.entriesChanged, 7);
}

TEST(FilterTable, TextFilesMaskIsEntryOneWithDocAfterRtf) {
    EXPECT_EQ(SplitMaskList(FilterTable[0].masks).size(), 35u);
    EXPECT_EQ(SplitMaskList(FilterTable[4].masks).size(), 17u);
    // One more than the 35 of the first table entry: the extra part is "*.DOC".
    EXPECT_EQ(SplitMaskList(TextFilesMask).size(), 36u);
    EXPECT_EQ(std::string(FilterTable[0].masks).find("*.DOC"), std::string::npos);
    std::string expected = FilterTable[0].masks;
    // "*.RTF;" is six characters long, so the insertion point lies just behind its semicolon, and
    // "*.DOC;" brings the separator for the part that follows.
    expected.insert(expected.find("*.RTF;") + 6, "*.DOC;");
    EXPECT_EQ(TextFilesMask, expected);
}

}  // namespace
}  // namespace velmora
