#include "viewer/layout/hit_marks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "support/fake_platform.h"
#include "support/form_queries.h"
#include "support/temp_folder.h"
#include "viewer/cp932.h"
#include "viewer/layout/fixed_font.h"

namespace velmora {
namespace {

// A window with a file shown, searched as the user searches, and what its view marks.
class HitMarksTest : public ::testing::Test {
  protected:
    void Show(const std::string& utf8, const std::string& name = "shown.txt") {
        std::ofstream(folder.path + "/" + name, std::ios::binary) << *cp932::EncodeUtf8(utf8);
        form.FileListBox1.SetDirectory(folder.path);
        form.FileListBox1.Update();
        form.FileListBox1.UserSelect(testing::IndexOfFile(form.FileListBox1, name));
    }
    void Search(const std::string& utf8) {
        form.ComboBox1.TakeTextFromUser(utf8);
        fake.Dispatch([&] { form.BitBtn1.Click(); });
    }
    // The marked pieces of the text, row by row, as UTF-8, with rows breaking at `wrapWidth`
    // pixels of the fixed font (0: no wrapping).
    std::vector<std::string> MarkedPieces(double wrapWidth) {
        FixedConfig fixed;
        fixed.WrapAt(wrapWidth);
        const DocumentText& text = form.RichEdit1.Document();
        const ViewLayout layout(text, fixed.config);
        std::vector<std::string> pieces;
        for (RowPos row{};;) {
            const LineLayout& line = layout.Line(row.line);
            const Position start = text.LineStart(row.line);
            for (const CharRun& run : MarkedRuns(line, start, line.RowBegin(row.row),
                                                 line.RowEnd(row.row), form.RichEdit1.Marks())) {
                const Position from = start + line.ByteOfChar(run.first);
                pieces.push_back(
                    cp932::DecodeToUtf8(text.Slice(from, start + line.ByteOfChar(run.end) - from)));
            }
            const RowPos next = layout.Advance(row, 1);
            if (next == row) return pieces;
            row = next;
        }
    }

    testing::TempFolder folder;
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
};

struct MarkCase {
    const char* name;
    std::string text;  // UTF-8
    std::string search;
    bool regex;
    bool ignoreCase;
    double wrapWidth;
    std::vector<std::string> marked;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class MarkedSpans : public HitMarksTest, public ::testing::WithParamInterface<MarkCase> {};

// Each hit is marked over exactly its bytes, whatever found it and however the rows break.
TEST_P(MarkedSpans, CoverExactlyTheBytesOfEachHit) {
    const MarkCase& c = GetParam();
    Show(c.text);
    if (c.regex) form.Regex1->Click();
    if (c.ignoreCase) form.IgnoreCase1->Click();
    Search(c.search);
    EXPECT_EQ(MarkedPieces(c.wrapWidth), c.marked);
    // The marks are no selection.
    EXPECT_EQ(form.RichEdit1.SelLength(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkedSpans,
    ::testing::Values(
        MarkCase{"PlainWord", "one two\r\ntwo one", "one", false, false, 0, {"one", "one"}},
        MarkCase{"IgnoringCase", "Abc abc ＡＢＣ ABD", "abc", false, true, 0, {"Abc", "abc"}},
        MarkCase{"FullWidthIgnoringCase",
                 "ＡＢＣ ａｂｃ",
                 "ａｂｃ",
                 false,
                 true,
                 0,
                 {"ＡＢＣ", "ａｂｃ"}},
        MarkCase{"PatternOfSeveralLengths",
                 "a1 b22\r\nc333",
                 "[0-9]+",
                 true,
                 false,
                 0,
                 {"1", "22", "333"}},
        MarkCase{"AtTheTextsEnd", "the end", "end", false, false, 0, {"end"}},
        // Rows of four half-width characters: the hit goes on in the next row.
        MarkCase{"AcrossAWrappedRowsEnd", "abcdefgh", "cdef", false, false, 20, {"cd", "ef"}},
        // 表 is 95 5C: its trail byte is a backslash, which is no hit of its own.
        MarkCase{"DoubleByteWithAsciiTrail", "表\\表", "表", false, false, 0, {"表", "表"}},
        MarkCase{"AsciiThatIsATrailByte", "表\\表", "\\", false, false, 0, {"\\"}}));

TEST_F(HitMarksTest, GoWithTheHitList) {
    Show("abc x abc\r\n\r\nheading abc");
    Search("abc");
    const HitSpans& marks = form.RichEdit1.Marks();
    ASSERT_EQ(marks.count, 3u);
    EXPECT_FALSE(marks.current);
    // The hit gone to is the selection, and the marks know it.
    fake.Dispatch([&] { form.FindNext1->ChooseByShortCut(); });
    fake.Dispatch([&] { form.FindNext1->ChooseByShortCut(); });
    EXPECT_EQ(form.RichEdit1.Marks().current, 1u);
    EXPECT_EQ(form.RichEdit1.SelStart(), Position(6));
    EXPECT_EQ(form.RichEdit1.SelLength(), 3);
    // A new search replaces them.
    Search("x");
    EXPECT_EQ(form.RichEdit1.Marks().count, 1u);
    EXPECT_FALSE(form.RichEdit1.Marks().current);
    // A search without hits, the heading list and a new file take them away.
    Search("none");
    EXPECT_TRUE(form.RichEdit1.Marks().Empty());
    Search("abc");
    form.SetList1();
    EXPECT_TRUE(form.RichEdit1.Marks().Empty());
    Search("abc");
    Show("abc", "other.txt");
    EXPECT_TRUE(form.RichEdit1.Marks().Empty());
}

}  // namespace
}  // namespace velmora
