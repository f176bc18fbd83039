/*
 * Follows the navigation list from the logic's ListBox through NavigationListModel to
 * EntryListView. Appended entries are announced to the view in one batch when events are pumped,
 * while clearing resets the model at once, so the tests call processEvents between filling the
 * list and looking at the view. Notes are checked by looking for painted pixels, since they are no
 * rows of the model. In the test of selection, the signals that join view and logic are connected
 * by the test itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <string>

#include "platform/list_box.h"
#include "platform/qt/lists/entry_list_view.h"
#include "platform/qt/lists/list_models.h"

namespace velmora::qt {
namespace {

class NavigationListTest : public ::testing::Test {
  protected:
    NavigationListTest() {
        view.setModel(model);
        QObject::connect(model, &NavigationListModel::noteChanged, &view, &EntryListView::SetNote);
        // At 16 pixels a row, 80 pixels show five rows at most, so a few hundred entries are sure
        // to need scrolling.
        view.resize(145, 80);
        view.show();
        QCoreApplication::processEvents();
    }
    // Whether anything but the list's background is painted within the viewport's rectangle.
    bool InkWithin(const QRect& area) {
        const QImage image = view.viewport()->grab().toImage();
        const QRgb background = view.palette().color(QPalette::Base).rgb();
        // The loops are cut to the grabbed image, so an area that lies wholly outside it counts as
        // empty.
        for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
            for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
                if (image.pixel(x, y) != background) return true;
        return false;
    }
    // Takes a row as 16 pixels high: RowArea(0) covers y from 0 to 15.
    QRect RowArea(int top) const { return QRect(0, top, view.viewport()->width(), 16); }

    platform::ListBox list{"ListBox1"};
    EntryListView view{nullptr};
    // The view is the model's parent and deletes it. The list is declared first, so it outlives
    // the model that is built on it.
    NavigationListModel* model = new NavigationListModel(list, &view);
};

TEST_F(NavigationListTest, AMillionAppendsAreAnnouncedInBatchesAfterAPump) {
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 1000000; ++i) list.Add("entry " + std::to_string(i));
    // Nothing dispatched yet: the view knows of no row, so it reads none of them.
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(inserted.count(), 0);

    QCoreApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 1000000);
    EXPECT_EQ(view.model()->rowCount(), 1000000);
    // rowsInserted carries the parent, the first row and the last row, so the whole million is one
    // signal with 0 and 999999.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 999999);
    EXPECT_EQ(model->index(999999, 0).data().toString(), QStringLiteral("entry 999999"));

    list.Add("one more");
    QCoreApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 1000001);
    ASSERT_EQ(inserted.count(), 2);
    // The second batch begins where the first one ended, at row 1000000.
    EXPECT_EQ(inserted[1][1].toInt(), 1000000);
}

TEST_F(NavigationListTest, ClearingResetsAtOnceAlsoWithAppendsPending) {
    for (int i = 0; i < 10; ++i) list.Add("old");
    QCoreApplication::processEvents();
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    list.Clear();
    // Counted before any pump: the reset happens inside Clear itself.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model->rowCount(), 0);

    // A refill inside one handler: the pending announcement covers only the new entries.
    list.Add("new 0");
    list.Add("new 1");
    // Two appends are still unannounced here. If they survived the clearing, the model would count
    // three rows instead of one.
    list.Clear();
    list.Add("newest");
    QCoreApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("newest"));
}

TEST_F(NavigationListTest, ANoteInAnEmptyListIsPaintedAtItsTopAndIsNoRow) {
    // Shows that an empty list paints nothing, so the ink found later is the note's.
    ASSERT_FALSE(InkWithin(RowArea(0)));
    list.SetNote("見つかりませんでした");
    QCoreApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(view.Note(), QStringLiteral("見つかりませんでした"));
    EXPECT_TRUE(InkWithin(RowArea(0)));

    list.Clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.Note(), QString());
    EXPECT_FALSE(InkWithin(RowArea(0)));
}

TEST_F(NavigationListTest, ANoteAfterTheEntriesShowsUnderTheLastWhenTheListEndsInView) {
    for (int i = 0; i < 1000; ++i) list.Add("entry " + std::to_string(i));
    list.SetNote("先頭の 1,000 件");
    // The note announces the entries before it at once.
    EXPECT_EQ(model->rowCount(), 1000);
    QCoreApplication::processEvents();

    // The way to the last entry goes on to the note.
    view.ShowItemIndex(999);
    const QRect last = view.visualRect(model->index(999, 0));
    ASSERT_GE(last.top(), 0);
    // The strip just below the last entry. No index is found there, yet it has ink, so what is
    // painted is the note and not an entry.
    const QRect under = RowArea(last.bottom() + 1);
    EXPECT_LE(under.bottom(), view.viewport()->height() - 1);
    EXPECT_FALSE(view.indexAt(under.center()).isValid());
    EXPECT_TRUE(InkWithin(under));
}

TEST_F(NavigationListTest, ARefillStartsAtTheTopWhereverTheOldListWasScrolled) {
    for (int i = 0; i < 1000; ++i) list.Add("old " + std::to_string(i));
    QCoreApplication::processEvents();
    view.scrollToBottom();
    // The test means something only if the old list was really scrolled.
    ASSERT_GT(view.verticalScrollBar()->value(), 0);

    // The new document's first batch is longer than the view, shorter than the old list.
    list.Clear();
    // 300 rows still overflow the view, so a scroll position left over from the old list would
    // show up.
    for (int i = 0; i < 300; ++i) list.Add("new " + std::to_string(i));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(view.indexAt(QPoint(1, 1)).row(), 0);
}

TEST_F(NavigationListTest, EntriesShowDecodedAndOnlyTheirStart) {
    list.Add("\x83\x41\x83\x43\r\n");  // "アイ" and a line break
    // Ten million characters are cut to between 1,000 and 10,000, so a huge entry costs the view
    // little.
    list.Add(std::string(10'000'000, 'x'));
    QCoreApplication::processEvents();
    // The two control bytes show as marks, "\r" as ← and "\n" as ↓.
    EXPECT_EQ(model->index(0, 0).data().toString(), QString::fromUtf8("アイ←↓"));
    const QString shown = model->index(1, 0).data().toString();
    EXPECT_GT(shown.size(), 1000);
    EXPECT_LT(shown.size(), 10000);
}

TEST_F(NavigationListTest, TheUserSelectsWithMouseAndKeysTheLogicWithoutAReport) {
    for (int i = 0; i < 5; ++i) list.Add("entry " + std::to_string(i));
    QCoreApplication::processEvents();
    std::vector<int> clicks;
    // Records the logic's index at each click, so the order of the reports is checked along with
    // their number.
    list.OnClick = [&] { clicks.push_back(list.ItemIndex()); };
    EntryListView& shown = view;
    // One connection takes the user's choice to the logic, the other takes the logic's index to
    // the view.
    QObject::connect(&shown, &EntryListView::userSelected, &shown,
                     [&](int row) { list.UserSelect(row); });
    QObject::connect(model, &NavigationListModel::itemIndexChanged, &shown,
                     &EntryListView::ShowItemIndex);

    const QPoint row1 = view.visualRect(model->index(1, 0)).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, row1);
    // A second click on the same entry is reported again (a heading is jumped to again).
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {},
                      view.visualRect(model->index(3, 0)).center());
    QTest::keyClick(&view, Qt::Key_Down);
    // Two left clicks on row 1 and the Down key to row 2 report; the right click on row 3 neither
    // reports nor moves the selection.
    EXPECT_EQ(clicks, (std::vector<int>{1, 1, 2}));

    list.SetItemIndex(4);
    EXPECT_EQ(view.currentIndex().row(), 4);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(4, {}));
    // The index set by the logic moved the view without being reported as a click.
    EXPECT_EQ(clicks.size(), 3u);

    // In a list refilled while it had the focus, so without a current entry, End goes to the
    // last entry.
    list.Clear();
    for (int i = 0; i < 1000; ++i) list.Add("hit " + std::to_string(i));
    QCoreApplication::processEvents();
    ASSERT_FALSE(view.currentIndex().isValid());
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.currentIndex().row(), 999);
    EXPECT_EQ(clicks.back(), 999);
}

}  // namespace
}  // namespace velmora::qt
