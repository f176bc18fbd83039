/*
 * Checks what a screen reader gets from a TextView through Qt's QAccessibleTextInterface, and that
 * calls on that interface reach the viewer. Two numberings meet here: the viewer's positions count
 * CP932 bytes, with CR LF as two, while the accessible offsets count characters, with a line break
 * as one. ShowAccessible shows the text and hands out the interface, the tests then compare
 * offsets on one side with positions on the other. Ranges are half open: the end is the offset
 * after the last character.
 */
#include "platform/qt/view/text_view_accessible.h"

#include <QAccessible>
#include <cmath>

#include "qt/view/text_view_fixture.h"

namespace velmora::qt {
namespace {

using namespace index_literals;

class TextViewAccessibleTest : public TextViewTest {
protected:
    // Installs the accessibility support before the view is made and queried. The interface
    // belongs to Qt's cache, so callers must not delete it, and it goes away with the view. ASSERT
    // macros need a void function, so a failed query returns null and the caller asserts on the
    // result.
    QAccessibleTextInterface* ShowAccessible(const std::string& text) {
        InstallTextViewAccessibility();
        Show(text);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view.get());
        EXPECT_TRUE(accessible);
        if (!accessible) return nullptr;
        EXPECT_EQ(accessible->role(), QAccessible::EditableText);
        EXPECT_TRUE(accessible->state().readOnly);
        return accessible->textInterface();
    }
};

TEST_F(TextViewAccessibleTest, ReadsTheTextInCharactersWithOneNewlinePerLineBreak) {
    // あ い う CR LF a b c, a lone lead byte, CR LF
    QAccessibleTextInterface* text = ShowAccessible(Sjis("あいう\r\nabc") + "\x82\r\n");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->characterCount(), 9);
    EXPECT_EQ(text->text(0, 9), QString::fromUtf8("あいう\nabc\xEF\xBF\xBD\n"));
    EXPECT_EQ(text->text(2, 5), QString::fromUtf8("う\na"));

    int start = 0;
    int end = 0;
    // Offset 5 is "b". Its line starts at 4, after three kana and one line break, and ends at 9,
    // because the lone lead byte and the line break count one character each.
    EXPECT_EQ(text->textAtOffset(5, QAccessible::LineBoundary, &start, &end), QString::fromUtf8("abc\xEF\xBF\xBD\n"));
    EXPECT_EQ(std::pair(start, end), std::pair(4, 9));
    EXPECT_EQ(text->textBeforeOffset(5, QAccessible::LineBoundary, &start, &end), QString::fromUtf8("あいう\n"));
    EXPECT_EQ(std::pair(start, end), std::pair(0, 4));
    EXPECT_EQ(text->textAtOffset(1, QAccessible::WordBoundary, &start, &end), QString::fromUtf8("あいう"));
    EXPECT_EQ(text->textAfterOffset(1, QAccessible::WordBoundary, &start, &end), QString("\n"));
}

TEST_F(TextViewAccessibleTest, ALongLineIsReadInPiecesFromItsStart) {
    QAccessibleTextInterface* text = ShowAccessible(std::string(10000, 'a') + "\r\nb");
    ASSERT_TRUE(text);
    struct Case {
        int offset;
        QAccessible::TextBoundaryType unit;
        int start;
        int end;
    };
    // The line has 10000 letters and its break, so 10001 characters, read in pieces of 4096
    // counted from the line's start and not from the offset asked for: 5000 falls in 4096 to 8192.
    const Case cases[] = {
        {0, QAccessible::LineBoundary, 0, 4096},
        {5000, QAccessible::LineBoundary, 4096, 8192},
        {9000, QAccessible::ParagraphBoundary, 8192, 10001},  // the last piece has the line break
        {10001, QAccessible::LineBoundary, 10001, 10002},
    };
    for (const Case& c : cases) {
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(c.offset, c.unit, &start, &end).size(), c.end - c.start);
        EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end)) << "at " << c.offset;
    }
    int start = -1;
    int end = -1;
    text->textAfterOffset(5000, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(8192, 10001));
    text->textBeforeOffset(5000, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 4096));
}

TEST_F(TextViewAccessibleTest, ReportsAndSetsTheCaretAndTheSelectionInCharacters) {
    QAccessibleTextInterface* text = ShowAccessible(Sjis("あいう\r\nabc"));
    ASSERT_TRUE(text);
    viewer.SetSelStart(8_pos);  // "a"
    EXPECT_EQ(text->cursorPosition(), 4);
    EXPECT_EQ(text->selectionCount(), 0);

    // Byte 2 is character 1. Byte 10 is character 6: three kana, the line break, "a" and "b" come
    // before it, so "c" itself is not selected.
    viewer.SetSelection(2_pos, 10_pos);  // from "い" to "c"
    int start = 0;
    int end = 0;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 6));
    EXPECT_EQ(text->cursorPosition(), 6);

    text->setSelection(0, 1, 3);  // "いう" up to the line break
    EXPECT_EQ(std::pair(viewer.Anchor(), viewer.Caret()), Selection(2, 6));
    text->setCursorPosition(7);
    EXPECT_EQ(std::pair(viewer.Anchor(), viewer.Caret()), Selection(11, 11));
    EXPECT_EQ(text->offsetAtPoint(view->viewport()->mapToGlobal(*view->PointOfPosition(8_pos))), 4);
    EXPECT_EQ(text->characterRect(4).topLeft(), view->viewport()->mapToGlobal(*view->PointOfPosition(8_pos)));
}

TEST_F(TextViewAccessibleTest, CharacterExtentsFollowTheFontAndTheWrappedRows) {
    QAccessibleTextInterface* text = ShowAccessible(std::string(300, 'x') + "\r\nnext");
    ASSERT_TRUE(text);
    viewer.SetWordWrap(true);
    viewer.SetFontSize(18);
    int start = 0;
    int end = 0;
    EXPECT_TRUE(text->attributes(0, &start, &end).contains("font-size:18pt"));
    ASSERT_GT(view->Layout().RowsOf(0_line), 1);
    // The first character of the second row: its box starts a row down at the left margin.
    const CharIndex secondRow = view->Layout().Line(0_line).RowBegin(1_row);
    // The x is measured from the start of the row, so the x just after the row's first character
    // is that character's width.
    const double advance = view->Layout().Line(0_line).XOfChar(secondRow + 1);
    const auto offset = static_cast<int>(secondRow.get());
    const QRect box = text->characterRect(offset);
    EXPECT_EQ(box.topLeft(), view->viewport()->mapToGlobal(QPoint(2, view->LineHeight())));
    EXPECT_EQ(box.height(), view->LineHeight());
    EXPECT_EQ(box.width(), std::lround(advance));
    // A point in the left half of the box, since one in the right half could count as the next
    // character's offset.
    EXPECT_EQ(text->offsetAtPoint(box.center() - QPoint(box.width() / 4, 0)), offset);
}

}  // namespace
}  // namespace velmora::qt
