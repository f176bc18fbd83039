#include <QScrollBar>
#include <QTest>

#include "qt/view/text_view_fixture.h"

namespace velmora::qt {
namespace {

using TextViewMarginTest = TextViewTest;

// The margin takes its width from the text beside it and leaves the text all else.
TEST_F(TextViewMarginTest, NumbersTakeTheirWidthFromTheTextAndPressesThereSelectNothing) {
    Show(NumberedLines(200), 400, 300);
    const int fullWidth = view->viewport()->width();
    auto* margin = view->findChild<QWidget*>(QStringLiteral("LineNumberMargin"));
    ASSERT_NE(margin, nullptr);
    EXPECT_FALSE(margin->isVisible());
    viewer.SetLineNumbers(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(margin->isVisible());
    EXPECT_GT(margin->width(), 0);
    EXPECT_EQ(view->viewport()->width(), fullWidth - margin->width());
    EXPECT_EQ(view->viewport()->geometry().left(), margin->geometry().right() + 1);

    // Rows wrap at what is left beside the margin.
    viewer.SetWordWrap(true);
    QCoreApplication::processEvents();
    EXPECT_LT(view->Config().WrapWidth(), fullWidth - margin->width());
    EXPECT_GT(view->Config().WrapWidth(), fullWidth - 2 * margin->width());

    // A press and a drag over the numbers leave the caret and the selection alone.
    viewer.SetSelection(Position(3), Position(3));
    QTest::mousePress(margin, Qt::LeftButton, {}, QPoint(3, 20));
    QTest::mouseMove(margin, QPoint(5, 60));
    QTest::mouseRelease(margin, Qt::LeftButton, {}, QPoint(5, 60));
    QTest::mouseDClick(margin, Qt::LeftButton, {}, QPoint(3, 20));
    EXPECT_EQ(viewer.Anchor(), Position(3));
    EXPECT_EQ(viewer.Caret(), Position(3));

    // More lines need more digits; off again, the text has the whole width.
    const int narrow = margin->width();
    viewer.SetText(NumberedLines(20000));
    QCoreApplication::processEvents();
    EXPECT_GT(margin->width(), narrow);
    viewer.SetLineNumbers(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(margin->isVisible());
    EXPECT_EQ(view->viewport()->width(), fullWidth);
}

// The margin's width changes with the text and the font, wherever the view stands.
TEST_F(TextViewMarginTest, TheMarginFollowsANewTextOrFontFromTheEndOfALongText) {
    Show(NumberedLines(5000, " and some more words to wrap"), 300, 200);
    viewer.SetLineNumbers(true);
    viewer.SetWordWrap(true);
    viewer.SetSelStart(viewer.Document().End());
    QCoreApplication::processEvents();
    ASSERT_GT(view->TopRow().line, LineIndex(4900));
    viewer.SetFontSize(36);
    QCoreApplication::processEvents();
    EXPECT_GT(view->TopRow().line, LineIndex(4900));
    viewer.SetText(NumberedLines(20));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->TopRow(), RowPos{});
    view->viewport()->repaint();
}

// The strip lies over the bar's groove and lets every press through: the bar pages as before.
TEST_F(TextViewMarginTest, TheMarkStripLetsTheScrollBarWorkAsItDid) {
    Show(NumberedLines(1000), 400, 300);
    const std::int32_t hits[] = {0, 500, 9000};
    viewer.SetMarks({.starts = hits, .count = 3, .length = 4, .lengths = nullptr, .current = 1});
    QScrollBar* bar = view->verticalScrollBar();
    auto* strip = bar->findChild<QWidget*>(QStringLiteral("ScrollMarkStrip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(bar->rect().contains(strip->geometry()));
    EXPECT_TRUE(strip->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A click in the groove below the handle pages down.
    const QPoint below(bar->width() / 2, bar->height() - bar->width() - 4);
    QTest::mouseClick(bar, Qt::LeftButton, {}, below);
    EXPECT_EQ(bar->value(), bar->pageStep());
    EXPECT_EQ(view->TopRow().line, LineIndex(bar->pageStep()));
}

}  // namespace
}  // namespace velmora::qt
