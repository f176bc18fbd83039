#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <string>

#include "platform/qt/view/text_view.h"
#include "qt/window_test.h"

namespace velmora::qt {
namespace {

using namespace index_literals;

// The shown window with the form's own pane handlers.
class PaneDragTest : public WindowTest {
  protected:
    PaneDragTest() {
        form.FormCreate();
        form.FormShow();
        Show();
    }

    // The child of `parent` at a point of it.
    static QWidget* ChildAt(QWidget& parent, int x, int y) {
        QWidget* widget = parent.childAt(x, y);
        while (widget && widget->parentWidget() != &parent) widget = widget->parentWidget();
        return widget;
    }
    // The widget at a point of the client area.
    QWidget* WidgetAt(int x, int y) const { return window->centralWidget()->childAt(x, y); }
    // A widget's rectangle relative to the left pane or the right pane that holds it.
    static QRect Geometry(const QWidget* widget) { return widget ? widget->geometry() : QRect(); }
};

TEST_F(PaneDragTest, TheFilterRowFollowsAReleaseOutsideItWithTheLeftButton) {
    // The filter box leaves the row's top 6 pixels free for the pointer.
    QWidget* row = WidgetAt(8 + 10, 137 + 2);
    QWidget* files = WidgetAt(8 + 4, 170 + 4)->parentWidget();
    ASSERT_NE(row, nullptr);
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(10, 2));
    // Nothing moves while the button is held.
    QTest::mouseMove(row, QPoint(10, -30));
    EXPECT_EQ(Geometry(row), QRect(8, 137, 145, 32));
    // Released over the folder list, 62 pixels above the press.
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(10, -60));
    EXPECT_EQ(form.Panel6.Top(), 75);
    EXPECT_EQ(Geometry(row), QRect(8, 75, 145, 32));
    EXPECT_EQ(Geometry(WidgetAt(8 + 4, 32 + 4)->parentWidget()), QRect(8, 32, 145, 43));
    EXPECT_EQ(Geometry(files), QRect(8, 108, 145, 151));
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(PaneDragTest, TheVerticalBarMovesTheBorderAndTheViewerKeepsItsTopLine) {
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "line " + std::to_string(i) + std::string(120, 'x') + "\r\n";
    form.RichEdit1.SetText(text);
    form.RichEdit1.SetWordWrap(true);
    const Position line200 = form.RichEdit1.Document().LineStart(200_line);
    form.RichEdit1.SetSelStart(line200 + 100000);
    form.RichEdit1.SetSelStart(line200);
    ASSERT_EQ(window->View().TopRow().line, 200_line);

    QWidget* bar = WidgetAt(161, 100);
    ASSERT_NE(bar, nullptr);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(0, 100));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(100, 120));
    EXPECT_EQ(form.Panel1.Width(), 261);
    EXPECT_EQ(Geometry(bar), QRect(261, 0, 1, 344));
    EXPECT_EQ(Geometry(window->View().parentWidget()), QRect(262, 0, 250, 344));
    EXPECT_EQ(Geometry(&window->View()), QRect(1, 1, 248, 342));
    // The search box widens and its button's frame stays at its right.
    QWidget* searchRow = WidgetAt(8 + 2, 259 + 2);
    ASSERT_NE(searchRow, nullptr);
    EXPECT_EQ(Geometry(searchRow), QRect(8, 259, 245, 32));
    EXPECT_EQ(Geometry(ChildAt(*searchRow, 4, 10)), QRect(0, 6, 209, 20));
    EXPECT_EQ(Geometry(ChildAt(*searchRow, 209 + 1, 6 + 1)), QRect(209, 6, 36, 20));
    EXPECT_EQ(window->View().TopRow().line, 200_line);
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(PaneDragTest, TheOuterFrameCannotBeSmallerThan260By209) {
    const QSize frame = window->frameGeometry().size() - window->size();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(window->minimumSize() + frame, QSize(260, 209));

    // With no frame known, the design's frame, caption and menu bar (46 pixels) stand in for
    // it: the client area keeps 260 x 163.
    delete window;
    window = new MainWindow(form, guard);
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE((window->frameGeometry().size() - window->size()).isNull());
    EXPECT_EQ(window->minimumSize(), QSize(260, 163 + window->menuBar()->sizeHint().height()));
}

}  // namespace
}  // namespace velmora::qt
