/*
 * Drives a text view with synthetic key, mouse and wheel events and checks the caret, selection,
 * scroll position and painted pixels that result. Each test hands a text to Show, then acts on the
 * viewer, which holds the text, caret and settings, or on the view, the widget that displays them,
 * and reads the outcome from both. Positions count bytes of Shift-JIS text, so a full-width kanji
 * or kana takes two and the expected numbers can be worked out by hand. Several tests send the
 * caret far away before its real target, because a caret already in view does not scroll.
 */
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <vector>

#include "qt/view/text_view_fixture.h"

namespace velmora::qt {
namespace {

using namespace index_literals;

// Delivers the event with sendEvent, so the target's handlers have run by the time this returns
// and the caller can check the result at once. The point is in the target's own coordinates, which
// is why the tests pass the viewport and not the view around it.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Qt reports the buttons that are down after the event: none for a release of the single
    // button, the button itself for a press or a move. The drag test depends on this, since a move
    // with no button held is mere hovering.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

// A jump to a line out of view must put that line on the top row, and not just scroll far enough
// to make it visible.
TEST_F(TextViewTest, HeadingJumpPutsTheHeadingLineOnTop) {
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrapped" : "not wrapped");
        // With wrapping every line takes several rows.
        Show(NumberedLines(1000, wrap ? std::string(150, 'x') + " " + std::string(150, 'y') : ""));
        viewer.SetWordWrap(wrap);
        // Guards the test's own setup: the filler must really wrap in the one pass and stay on a
        // single row in the other.
        ASSERT_EQ(view->Layout().RowsOf(400_line) > 1, wrap);
        const Position heading = viewer.Document().LineStart(400_line);
        // The detour far past the heading takes it out of view, so the next call has to scroll.
        viewer.SetSelStart(heading + 100000);
        viewer.SetSelStart(heading);
        EXPECT_EQ(view->TopRow(), (RowPos{400_line, 0_row}));
        EXPECT_EQ(view->HorizontalOffset(), 0);
        // A caret already in view does not scroll.
        viewer.SetSelStart(viewer.Document().LineStart(401_line) + 3);
        EXPECT_EQ(view->TopRow(), (RowPos{400_line, 0_row}));
        // Near the end the view cannot scroll that far: the last line stays at the bottom.
        viewer.SetSelStart(viewer.Document().End());
        viewer.SetSelStart(viewer.Document().LineStart(999_line));
        EXPECT_EQ(view->TopRow(), view->Layout().LastTop(view->VisibleRows()));
        EXPECT_LT(view->TopRow().line, 999_line);
    }
}

// Walks through the positions of two neighbouring lines and checks that a position's point leads
// back to the same position.
TEST_F(TextViewTest, PixelsAndPositionsMapBothWays) {
    const std::string text = Sjis("日本語のtext\tタブ\r\n") + "bad\x80\x85\x40z\x82\r\n" +
                             Sjis("ｶﾀｶﾅ　全角\r\n") + "end\r\nmore\r\nmore";
    for (const LineIndex scrolledLines : {0_line, 1_line}) {
        Show(text);
        view->resize(400, 2 * view->LineHeight() + view->horizontalScrollBar()->height() + 4);
        viewer.SetSelStart(viewer.Document().End());
        viewer.SetSelStart(viewer.Document().LineStart(scrolledLines));
        ASSERT_EQ(view->TopRow().line, scrolledLines);
        const DocumentText& document = viewer.Document();
        // The walk goes on through the line break between the two lines and ends at the second
        // line's end, which is itself a valid caret position.
        for (Position p = document.LineStart(scrolledLines);
             p <= document.LineEnd(scrolledLines + 1); ++p) {
            const auto point = view->PointOfPosition(p);
            ASSERT_TRUE(point) << p;
            // LineEnd + 1 lies between the carriage return and the line feed. It is left out of
            // the round trip because the break counts as one unit: its second byte shares the
            // point of the first, just as the second byte of a kanji does.
            if (document.IsCharBoundary(p) && p != document.LineEnd(scrolledLines) + 1)
                EXPECT_EQ(view->PositionAtPoint(*point), p) << p;
            else  // inside a character or a line break: shown at the start of it
                EXPECT_EQ(*point, *view->PointOfPosition(p - 1)) << p;
        }
        // Lines out of view have no point; a point above the view counts on from the top row.
        EXPECT_FALSE(view->PointOfPosition(document.LineStart(4_line) + 1));
        if (scrolledLines == 1_line) {
            EXPECT_EQ(view->PositionAtPoint({3, -2}), 0_pos);
        }
    }
}

// The bar and the wheel must agree on one scroll position, counted in rows, so that wrapped text
// scrolls through the rows inside a line too.
TEST_F(TextViewTest, ScrollBarsAndTheWheelMoveTheView) {
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrapped" : "not wrapped");
        Show(NumberedLines(500, wrap ? std::string(120, 'x') : ""));
        viewer.SetWordWrap(wrap);
        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(bar->maximum());
        EXPECT_EQ(view->TopRow(), view->Layout().LastTop(view->VisibleRows()));
        bar->setValue(bar->maximum() / 2);
        const RowPos middle = view->TopRow();
        // Half of the bar's range must land roughly in the middle of the 500 lines; the wide
        // limits leave room for the height of the view.
        EXPECT_GT(middle.line, 100_line);
        EXPECT_LT(middle.line, 400_line);
        // An angle delta of 120 is one notch of an ordinary wheel, and a negative one scrolls
        // down. The pixel delta stays empty, so only the angle can move the view.
        QWheelEvent wheel({10, 10}, view->viewport()->mapToGlobal(QPoint(10, 10)), {}, {0, -120},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &wheel);
        EXPECT_EQ(view->TopRow(), view->Layout().Advance(middle, QApplication::wheelScrollLines()));
        // The bar has to follow a scroll that it did not start itself.
        EXPECT_EQ(bar->value(), view->Layout().ScrollValueOf(view->TopRow()));
    }
}

TEST_F(TextViewTest, TheSidewaysWheelAndTheShiftedWheelScrollAcross) {
    Show(NumberedLines(50, std::string(300, 'x')));
    const RowPos top = view->TopRow();
    // One notch across is worth three single steps of the horizontal bar; the expectations below
    // count in this unit.
    const int notch = 3 * view->horizontalScrollBar()->singleStep();
    // Sends one wheel event with the given angle delta: x is the sideways wheel, y the ordinary
    // one.
    const auto wheel = [this](QPoint delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event({10, 10}, view->viewport()->mapToGlobal(QPoint(10, 10)), {}, delta,
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    wheel({-120, 0});
    EXPECT_EQ(view->HorizontalOffset(), notch);
    // With Shift the vertical delta is taken as a sideways one, so the offset grows by another
    // notch and the top row stays as it was.
    wheel({0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(view->HorizontalOffset(), 2 * notch);
    // A high-resolution wheel moves once its steps make a whole notch.
    wheel({-60, 0});
    EXPECT_EQ(view->HorizontalOffset(), 2 * notch);
    wheel({-60, 0});
    EXPECT_EQ(view->HorizontalOffset(), 3 * notch);
    // The opposite direction takes back exactly one notch, which also shows that nothing was left
    // over from the two half steps.
    wheel({120, 0});
    EXPECT_EQ(view->HorizontalOffset(), 2 * notch);
    EXPECT_EQ(view->TopRow(), top);
}

TEST_F(TextViewTest, KeyboardMovesTheCaretAndShiftSelects) {
    // The bytes are: あ at 0 to 1, a at 2, the line break at 3 and 4, b at 5, c at 6, the second
    // break at 7 and 8, and the end at 9. The selections below are the anchor and then the caret,
    // so a caret before its anchor gives a falling pair such as 3, 0.
    Show(Sjis("あa\r\nbc\r\n"));
    const auto selection = [this] { return std::pair(viewer.Anchor(), viewer.Caret()); };
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selection(), Selection(0, 2));
    Key(Qt::Key_Right, Qt::ShiftModifier);
    // Three steps give 2, 3 and 5: a two-byte character and a line break are each crossed in one.
    Key(Qt::Key_Right, Qt::ShiftModifier);  // over the line break
    EXPECT_EQ(selection(), Selection(0, 5));
    Key(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(selection(), Selection(0, 9));
    Key(Qt::Key_Left);  // collapses to the selection's start
    EXPECT_EQ(selection(), Selection(0, 0));
    Key(Qt::Key_End);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(selection(), Selection(3, 0));
    // Without Shift the selection 3, 0 is dropped and the move starts from the caret at 0, so Down
    // lands on 5, the start of the second line.
    Key(Qt::Key_Down);
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(selection(), Selection(5, 7));
    Key(Qt::Key_Home, Qt::ShiftModifier);
    // Up from 5 returns the caret to 0 while the anchor stays at 5.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(selection(), Selection(5, 0));
    // Editing keys change nothing.
    const std::string before = viewer.Text();
    for (int key :
         {int(Qt::Key_Delete), int(Qt::Key_Backspace), int(Qt::Key_Return), int(Qt::Key_X)})
        Key(key);
    EXPECT_EQ(viewer.Text(), before);
    EXPECT_EQ(selection(), Selection(5, 0));
}

TEST_F(TextViewTest, AnEmptyTextTakesEveryKeyAndClick) {
    for (const bool wrap : {false, true}) {
        Show("x");
        // The view shows a text first and is emptied afterwards, so nothing from the earlier
        // layout may be used once the text is gone.
        viewer.SetText("");
        viewer.SetWordWrap(wrap);
        for (int key :
             {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End})
            Key(key, Qt::ShiftModifier);
        Key(Qt::Key_End, Qt::ControlModifier);
        SendMouse(view->viewport(), QEvent::MouseButtonDblClick, {50, 50}, Qt::LeftButton);
        EXPECT_EQ(Selection(viewer.Anchor(), viewer.Caret()), Selection(0, 0));
        // Even with no character to measure, position 0 has a point, 2 pixels in from the left
        // edge, where the caret can be drawn.
        EXPECT_EQ(view->PointOfPosition(0_pos), QPoint(2, 0));
        EXPECT_FALSE(view->viewport()->grab().isNull());
    }
}

// The caret and the top row move by the same number of rows, so the caret keeps its place on the
// screen.
TEST_F(TextViewTest, PageKeysMoveTheCaretAndTheViewByAPage) {
    Show(NumberedLines(300));
    // The lines are not wrapped, so a count of visible rows can serve as a line index.
    const LineIndex page(view->VisibleRows());
    Key(Qt::Key_PageDown);
    EXPECT_EQ(view->TopRow().line, page);
    EXPECT_EQ(viewer.Caret(), viewer.Document().LineStart(page));
    Key(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(viewer.Anchor(), viewer.Document().LineStart(page));
    EXPECT_EQ(viewer.Caret(), viewer.Document().LineStart(page + page.get()));
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view->TopRow().line, 0_line);
    EXPECT_EQ(viewer.Caret(), 0_pos);
}

TEST_F(TextViewTest, MouseSelectsAndTheRightReleaseRunsMouseUpBeforeTheMenu) {
    Show(Sjis("日本語のテキストabc_12 def\r\n"));
    QWidget* viewport = view->viewport();
    // One pixel right of a position's left edge is inside the character that starts there, so the
    // click resolves to that position and not to the one before.
    const auto at = [this](Position p) { return *view->PointOfPosition(p) + QPoint(1, 2); };

    SendMouse(viewport, QEvent::MouseButtonPress, at(6_pos), Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, at(6_pos), Qt::LeftButton);
    // A press with Shift keeps the anchor of the first click at 6 and moves only the caret.
    SendMouse(viewport, QEvent::MouseButtonPress, at(16_pos), Qt::LeftButton, Qt::ShiftModifier);
    SendMouse(viewport, QEvent::MouseButtonRelease, at(16_pos), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(std::pair(viewer.Anchor(), viewer.Caret()), Selection(6, 16));

    // A double click selects the run of one class: kanji, katakana, ASCII word characters.
    const struct {
        // The text's runs are kanji at 0 to 6, の at 6 to 8, katakana at 8 to 16 and abc_12 at 16
        // to 22. A click at 10 is inside the katakana and selects 8 to 16; the hiragana の is a run
        // of its own, although kanji and katakana touch it on both sides.
        std::int64_t at, start, end;
    } words[] = {{2, 0, 6}, {10, 8, 16}, {18, 16, 22}, {6, 6, 8}};
    for (const auto& w : words) {
        SendMouse(viewport, QEvent::MouseButtonDblClick, at(Position(w.at)), Qt::LeftButton);
        EXPECT_EQ(std::pair(viewer.SelStart(), viewer.SelLength()),
                  std::pair(Position(w.start), w.end - w.start))
            << w.at;
    }

    std::vector<std::string> calls;
    viewer.OnMouseUp = [&] { calls.push_back("OnMouseUp"); };
    // The invoker stands between the view and the handler. Recording its call as well shows that
    // OnMouseUp runs through it and not directly.
    view->SetHandlerInvoker([&](const std::function<void()>& handler) {
        calls.push_back("invoke");
        handler();
    });
    QObject::connect(view.get(), &TextView::contextMenuRequestedAt,
                     [&](QPoint) { calls.push_back("menu"); });
    const Position selStart = viewer.SelStart();
    SendMouse(viewport, QEvent::MouseButtonPress, at(20_pos), Qt::RightButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, at(20_pos), Qt::RightButton);
    // The handler has to finish before the menu is requested, so the order in the list matters and
    // not just its contents.
    EXPECT_EQ(calls, (std::vector<std::string>{"invoke", "OnMouseUp", "menu"}));
    EXPECT_EQ(viewer.SelStart(), selStart);  // the right button keeps the selection
    calls.clear();
    // A left release runs the handler in the same way but asks for no menu.
    SendMouse(viewport, QEvent::MouseButtonRelease, at(20_pos), Qt::LeftButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"invoke", "OnMouseUp"}));
}

TEST_F(TextViewTest, ADoubleClickSelectsTheWordUnderThePointerAndATripleClickTheLine) {
    Show(Sjis("half word 漢字と\r\nsecond line\r\n"));
    QWidget* viewport = view->viewport();
    // On the right half of the character before the boundary, or on the left half of the one
    // after it.
    const auto beforeBoundary = [this](std::int64_t b) { return *view->PointOfPosition(Position(b)) + QPoint(-1, 2); };
    const auto afterBoundary = [this](std::int64_t b) { return *view->PointOfPosition(Position(b)) + QPoint(1, 2); };
    // The first line holds half at 0 to 4, word at 5 to 9, 漢字 at 10 to 14 and と at 14 to 16; the
    // second starts at 18 after the line break. The points are worked out once, before the first
    // click, so they hold only while the view does not scroll.
    const struct {
        QPoint point;
        std::int64_t start, end;
        const char* what;
    } clicks[] = {
        {beforeBoundary(4), 0, 4, "right half of the f of half"},
        {afterBoundary(0), 0, 4, "left half of the h"},
        {beforeBoundary(5), 4, 5, "right half of the blank"},
        {afterBoundary(5), 5, 9, "left half of the w"},
        {beforeBoundary(14), 10, 14, "right half of 字"},
        {afterBoundary(10), 10, 14, "left half of 漢"},
        {beforeBoundary(16), 14, 16, "right half of と"},
        {afterBoundary(16) + QPoint(40, 0), 14, 16, "past the line's end"},
        {beforeBoundary(24), 18, 24, "right half of the d of second"},
    };
    for (const auto& c : clicks) {
        // Qt delivers a double click as press, release, double click, release. The full sequence
        // matters here because the presses that follow are judged by what came before them.
        SendMouse(viewport, QEvent::MouseButtonPress, c.point, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, c.point, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonDblClick, c.point, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, c.point, Qt::LeftButton);
        EXPECT_EQ(std::pair(viewer.SelStart(), viewer.SelLength()), std::pair(Position(c.start), c.end - c.start))
            << c.what;
        // The third click of the same place selects the line without its line break.
        SendMouse(viewport, QEvent::MouseButtonPress, c.point, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, c.point, Qt::LeftButton);
        const bool first = c.start < 18;
        EXPECT_EQ(std::pair(viewer.SelStart(), viewer.SelLength()), std::pair(Position(first ? 0 : 18), std::int64_t{first ? 16 : 11}))
            << c.what;
        // A fourth is a plain click again.
        SendMouse(viewport, QEvent::MouseButtonPress, c.point, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, c.point, Qt::LeftButton);
        EXPECT_EQ(viewer.SelLength(), 0) << c.what;
    }
}

// A drag goes through three stages: inside the view it only selects, below the view it scrolls as
// well, and the release ends both.
TEST_F(TextViewTest, DraggingSelectsAndPastTheEdgeTheViewScrollsOnUntilTheRelease) {
    Show(NumberedLines(500));
    QWidget* viewport = view->viewport();
    const auto at = [this](Position p) { return *view->PointOfPosition(p) + QPoint(1, 2); };
    const Position inView = viewer.Document().LineStart(3_line) + 4;
    SendMouse(viewport, QEvent::MouseButtonPress, at(2_pos), Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseMove, at(inView), Qt::LeftButton);
    EXPECT_EQ(std::pair(viewer.Anchor(), viewer.Caret()), Selection(2, inView));

    // Below the view the caret follows the row under the pointer, and while the mouse rests
    // there the timer goes on scrolling.
    const QPoint below(10, viewport->height() + 20);
    SendMouse(viewport, QEvent::MouseMove, below, Qt::LeftButton);
    const LineIndex topAfterMove = view->TopRow().line;
    EXPECT_GT(topAfterMove, 0_line);
    // No further mouse event is sent, so two more lines can come only from the timer. The wait
    // handles events until the condition holds, for at most five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->TopRow().line >= topAfterMove + 2; }, 5000));
    EXPECT_EQ(viewer.Anchor(), 2_pos);
    // The caret is on the row that the scrolling revealed, in view.
    EXPECT_GT(view->Layout().ToLineChar(viewer.Caret()).line, view->TopRow().line);
    EXPECT_TRUE(view->PointOfPosition(viewer.Caret()));

    SendMouse(viewport, QEvent::MouseButtonRelease, below, Qt::LeftButton);
    const RowPos released = view->TopRow();
    // Events go on being handled during this pause, so a timer still running after the release
    // would have time to move the view.
    QTest::qWait(200);
    EXPECT_EQ(view->TopRow(), released);
}

TEST_F(TextViewTest, ANarrowerViewWrapsLongLinesIntoMoreRows) {
    Show(NumberedLines(20, " " + std::string(60, 'w') + " and more words after it"));
    viewer.SetWordWrap(true);
    // The row count at full width is the reference: half the width must give more rows, and going
    // back must give this count again.
    const std::int64_t rows = view->Layout().RowsOf(3_line);
    view->resize(view->width() / 2, view->height());
    // Lets anything that the resize has queued reach the view before the rows are counted.
    QCoreApplication::processEvents();
    EXPECT_GT(view->Layout().RowsOf(3_line), rows);
    view->resize(view->width() * 2, view->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(view->Layout().RowsOf(3_line), rows);
}

TEST_F(TextViewTest, DrawsTheTextInTheSubstituteFaceAndTooltipColours) {
    // Wine's offscreen platform sees no faces of the system's font folders.
    for (const char* face : {"IPAPGothic", "IPAMincho"})
        if (!QFontDatabase::hasFamily(QString::fromLatin1(face)))
            GTEST_SKIP() << face << " is not installed for this platform";
    Show(Sjis("表示\r\n"));
    EXPECT_EQ(QFontInfo(view->TextFont()).family(), "IPAPGothic");
    // Points become whole pixels at the screen's resolution.
    EXPECT_EQ(view->TextFont().pixelSize(), std::lround(9 * view->logicalDpiY() / 72.0));
    viewer.SetFontName("ＭＳ 明朝");
    viewer.SetFontSize(18);
    EXPECT_EQ(QFontInfo(view->TextFont()).family(), "IPAMincho");
    EXPECT_EQ(view->TextFont().pixelSize(), std::lround(18 * view->logicalDpiY() / 72.0));

    const QImage image = view->viewport()->grab().toImage();
    const QPalette& palette = view->palette();
    // The corner pixel lies far from the short text, so it must show the plain background.
    EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2),
              palette.color(QPalette::ToolTipBase));
    // Counts the pixels in the first line's band that differ from the background. The exact shapes
    // depend on the font's rendering, so the test asks only for more than a few stray pixels.
    int inked = 0;
    for (int y = 0; y < view->LineHeight(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixelColor(x, y) != palette.color(QPalette::ToolTipBase);
    EXPECT_GT(inked, 50);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(TextViewTest, AVeryLongLineScrollsToItsEnd) {
    // The line has over four million characters and ends in two-byte ones, so the end has to be
    // found across single- and double-width characters.
    Show("start " + std::string(4 << 20, 'x') + Sjis("終わり") + "\r\nnext");
    Key(Qt::Key_End);
    const auto caret = view->PointOfPosition(viewer.Caret());
    ASSERT_TRUE(caret);
    EXPECT_GT(view->HorizontalOffset(), 1000000);
    EXPECT_TRUE(view->viewport()->rect().contains(*caret));
    // The round trip at the far end shows that pixel positions stay exact even after an offset of
    // more than a million pixels.
    EXPECT_EQ(view->PositionAtPoint(*caret), viewer.Caret());
    EXPECT_FALSE(view->viewport()->grab().isNull());
    Key(Qt::Key_Home);
    EXPECT_EQ(view->HorizontalOffset(), 0);
}

// Turning wrapping on or off changes the row numbers of the whole text, so the view must hold on
// to its top line and not to a row count.
TEST_F(TextViewTest, WrappingKeepsTheTopLineAndTheSelection) {
    Show(NumberedLines(200, " " + std::string(200, 'w')));
    viewer.SetSelStart(viewer.Document().LineStart(150_line));
    viewer.SetSelLength(20);
    const LineIndex top = view->TopRow().line;
    viewer.SetWordWrap(true);
    EXPECT_EQ(view->TopRow(), (RowPos{top, 0_row}));
    // Wrapped rows fit the width of the view, which leaves nothing to scroll sideways.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(viewer.SelLength(), 20);
    // Scrolling by rows goes through the wrapped rows of a line.
    viewer.SetSelStart(viewer.Document().LineStart(150_line) + 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(view->Layout().ToRowPoint(view->Layout().ToLineChar(viewer.Caret())).row,
              (RowPos{150_line, 1_row}));
    // Read again because the caret moves since the first check may have scrolled the view.
    const LineIndex wrappedTop = view->TopRow().line;
    viewer.SetWordWrap(false);
    EXPECT_EQ(view->TopRow(), (RowPos{wrappedTop, 0_row}));
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0);
}

TEST_F(TextViewTest, SettingsAndResizingKeepTheTopRowsTextOnTopAndTheCaret) {
    Show(NumberedLines(300, " " + std::string(400, 'w')));
    viewer.SetWordWrap(true);
    const LineIndex line(150);
    ASSERT_GT(view->Layout().RowsOf(line), 3);
    // A caret put far below and then on the line's third row brings that row to the top.
    const Position third =
        view->Layout().ToPosition({line, view->Layout().Line(line).RowBegin(2_row) + 1});
    viewer.SetSelStart(viewer.Document().End());
    viewer.SetSelStart(third);
    ASSERT_EQ(view->TopRow(), (RowPos{line, 2_row}));
    const LineChar topChar{line, view->Layout().Line(line).RowBegin(2_row)};
    // Tells whether the top row contains the given character. Comparing row numbers would not do,
    // because a new width or font size breaks the line elsewhere and the same text may then be on
    // a different row. The row's end is exclusive.
    const auto topRowHolds = [&](LineChar at) {
        const RowPos top = view->TopRow();
        const LineLayout& layout = view->Layout().Line(top.line);
        return top.line == at.line && layout.RowBegin(top.row) <= at.ch &&
               at.ch < layout.RowEnd(top.row);
    };
    // The changes build on one another: each starts from the state that the one before it left, so
    // an error that adds up over several steps shows as well.
    const std::function<void()> changes[] = {
        [&] { viewer.SetFontSize(18); }, [&] { viewer.SetFontName("ＭＳ 明朝"); },
        [&] { view->resize(250, 300); }, [&] { view->resize(600, 300); },
        [&] { viewer.SetFontSize(6); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_TRUE(topRowHolds(topChar)) << "change " << (&change - changes);
        EXPECT_EQ(viewer.Caret(), third);
    }
    // Without wrapping the top line stays on top.
    viewer.SetWordWrap(false);
    // An unwrapped line has a single row, so the top can only be its row 0.
    EXPECT_EQ(view->TopRow(), (RowPos{line, 0_row}));
    viewer.SetFontSize(24);
    EXPECT_EQ(view->TopRow(), (RowPos{line, 0_row}));
    EXPECT_EQ(viewer.Caret(), third);
}

TEST_F(TextViewTest, AViewChangeOnALargeTextLaysOutOnlyTheLinesOnScreen) {
    // Lines that wrap at the view's width, the view in the middle of them.
    Show(NumberedLines(200000, " " + std::string(120, 'w')));
    viewer.SetSelStart(viewer.Document().LineStart(100000_line));
    // Finishes the layout for the first picture now, so that it is not counted against the first
    // change.
    view->viewport()->repaint();
    const std::function<void()> changes[] = {
        [&] { viewer.SetFontSize(36); },          [&] { viewer.SetFontSize(6); },
        [&] { viewer.SetFontName("ＭＳ 明朝"); }, [&] { viewer.SetWordWrap(true); },
        [&] { viewer.SetFontSize(12); },          [&] { viewer.SetWordWrap(false); },
        [&] { Key(Qt::Key_PageDown); },
    };
    for (const auto& change : changes) {
        // LinesLaidOut is a running total, so the cost of one change is the difference between two
        // readings. The repaint comes before the second one, since painting may lay out lines too.
        const std::int64_t before = view->Layout().LinesLaidOut();
        change();
        view->viewport()->repaint();
        // The rows on screen, and as many at the text's end that place the scroll bar's range.
        const std::int64_t laidOut = view->Layout().LinesLaidOut() - before;
        EXPECT_GT(laidOut, 0) << "change " << (&change - changes);
        // VisibleRows is read after the change, as a smaller font puts more rows on screen. With
        // 40 rows the limit would be 88 lines out of 200000.
        EXPECT_LE(laidOut, 2 * view->VisibleRows() + 8) << "change " << (&change - changes);
        EXPECT_GT(view->TopRow().line, 99000_line);
    }
}

// With nearly the whole text in one line, scrolling has to work by rows; steps of whole lines
// would leave just three places to stop.
TEST_F(TextViewTest, TheScrollBarAndPageDownMoveThroughOneLongWrappedLine) {
    // The sentence takes 24 bytes, so the loop stops after 16667 copies with 400008 bytes.
    std::string line;
    while (line.size() < 400000) line += Sjis("これは日本語の文章です。");
    Show("start\r\n" + line + "\r\nend");
    viewer.SetWordWrap(true);
    const std::int64_t rows = view->Layout().RowsOf(1_line);
    ASSERT_GT(rows, 1000);
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const RowPos middle = view->TopRow();
    EXPECT_EQ(middle.line, 1_line);
    // The middle of the bar has to fall in the middle half of the long line's rows, not at its
    // start or end.
    EXPECT_GT(middle.row.get(), rows / 4);
    EXPECT_LT(middle.row.get(), rows * 3 / 4);
    // The caret on the top row; PageDown moves it and the view a page on.
    const Position top = view->PositionAtPoint({10, 2});
    viewer.SetSelection(top, top, false);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(view->TopRow(), (RowPos{1_line, middle.row + view->VisibleRows()}));
}

}  // namespace
}  // namespace velmora::qt
