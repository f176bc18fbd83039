/*
 * Tests the main window together with the form behind it, in both directions. Some tests change
 * the form's controls and read the widgets' geometry, text and visibility; others send mouse and
 * key events to the widgets and read what the form made of them. The fixture shows the window and
 * records which panes report a resize. Changes to list rows and layout may wait in the event loop,
 * so many tests pump events before they look. Tests that need documents write them to a temporary
 * folder first.
 */
#include "platform/qt/window/main_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/form1.h"
#include "platform/qt/application/handler_guard.h"
#include "platform/qt/application/qt_application.h"
#include "platform/qt/lists/entry_list_view.h"
#include "platform/qt/view/text_view.h"
#include "platform/qt/window/info_bar_widget.h"
#include "platform/qt/window/window_placement.h"
#include "qt/window_test.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"

namespace velmora::qt {
namespace {

using namespace index_literals;

using platform::Bounds;

class MainWindowTest : public WindowTest {
  protected:
    MainWindowTest() {
        // The handlers are set before the window is shown, so a resize caused by showing it would
        // be recorded as well.
        form.Panel1.OnResize = [this] { resized.push_back("Panel1"); };
        form.Panel2.OnResize = [this] { resized.push_back("Panel2"); };
        Show();
    }

    // childAt gives the innermost visible child at the point, so the offset decides which of
    // several nested widgets is found. Of the bounds only Left and Top are used, which is why
    // callers may leave the size at zero.
    QWidget* WidgetAt(const Bounds& inClientArea, QPoint offset) const {
        return window->centralWidget()->childAt(QPoint(inClientArea.Left, inClientArea.Top) +
                                                offset);
    }
    // The list view placed for a list control of the left pane.
    EntryListView* ListViewOf(const platform::Control& control) const {
        // The point lies inside the list's viewport, whose parent is the view. The control's
        // bounds serve as client coordinates because the left pane starts at 0,0. Another kind of
        // widget at that place gives null.
        QWidget* viewport = WidgetAt(control.GetBounds(), QPoint(4, 4));
        return viewport ? qobject_cast<EntryListView*>(viewport->parentWidget()) : nullptr;
    }
    // Finds the first row that shows exactly this text, or gives -1, which callers check before
    // they use the row.
    static int RowOf(const EntryListView& view, const QString& text) {
        for (int row = 0; row < view.model()->rowCount(); ++row)
            if (view.model()->index(row, 0).data().toString() == text) return row;
        return -1;
    }

    std::vector<std::string> resized;
};

TEST_F(MainWindowTest, ThePanesStandAtTheirDesignPlaces) {
    EXPECT_EQ(window->centralWidget()->size(), QSize(512, 344));
    // Bounds hold left, top, width and height. The three panels fill the client width: 161 + 1 +
    // 350 = 512.
    EXPECT_EQ(form.Panel1.GetBounds(), (Bounds{0, 0, 161, 344}));
    EXPECT_EQ(form.Panel3.GetBounds(), (Bounds{161, 0, 1, 344}));
    EXPECT_EQ(form.Panel2.GetBounds(), (Bounds{162, 0, 350, 344}));
    // The viewer keeps a border of one pixel inside Panel2: 350 - 2 = 348 and 344 - 2 = 342.
    EXPECT_EQ(form.RichEdit1.GetBounds(), (Bounds{1, 1, 348, 342}));
    EXPECT_EQ(window->View().geometry(), QRect(1, 1, 348, 342));
    // Showing the window at its design size resizes no pane.
    EXPECT_TRUE(resized.empty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velmora ver.1.13"));
}

TEST_F(MainWindowTest, TheWidgetsFollowWhereTheLogicDocksThePanes) {
    form.Panel1.SetWidth(200);
    // The one-pixel panel moves to 200 and the right pane takes the rest: 512 - 201 = 311, which
    // leaves the viewer 309.
    EXPECT_EQ(WidgetAt({200, 0, 0, 0}, QPoint(0, 10))->geometry(), QRect(200, 0, 1, 344));
    EXPECT_EQ(window->View().parentWidget()->geometry(), QRect(201, 0, 311, 344));
    EXPECT_EQ(window->View().geometry(), QRect(1, 1, 309, 342));
    // Sorted because the order in which the two panes report is not part of what is tested here.
    std::sort(resized.begin(), resized.end());
    EXPECT_EQ(resized, (std::vector<std::string>{"Panel1", "Panel2"}));
}

TEST_F(MainWindowTest, AResizeOfTheWindowReachesTheDockedPanes) {
    window->resize(window->width() + 40, window->height() + 100);
    QCoreApplication::processEvents();
    // The left pane keeps its width and takes the added height, 344 + 100 = 444. The added width
    // goes to the right pane, 350 + 40 = 390.
    EXPECT_EQ(form.Panel1.GetBounds(), (Bounds{0, 0, 161, 444}));
    EXPECT_EQ(form.Panel2.GetBounds(), (Bounds{162, 0, 390, 444}));
    EXPECT_EQ(window->View().geometry(), QRect(1, 1, 388, 442));
    // Unlike the test before, this one also expects Panel1 to report ahead of Panel2.
    EXPECT_EQ(resized, (std::vector<std::string>{"Panel1", "Panel2"}));
}

TEST_F(MainWindowTest, ABarReportsPressAndReleaseRelativeToItselfKeepingTheLeftButton) {
    std::vector<std::string> events;
    form.Panel6.OnMouseDown = [&](int x, int y) {
        events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    form.Panel6.OnMouseUp = [&](int x, int y) {
        events.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    // Panel6 lies in Panel1; its filter box leaves its top 6 pixels free.
    QWidget* bar = WidgetAt({8, 137, 0, 0}, QPoint(10, 2));
    ASSERT_NE(bar, nullptr);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 2));
    // The release lies above the bar, as after a drag upward, and is reported with a negative y
    // instead of being cut to the bar.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(10, -40));
    QTest::mousePress(bar, Qt::RightButton, {}, QPoint(10, 2));
    QTest::mouseRelease(bar, Qt::RightButton, {}, QPoint(10, -40));
    // The right button's press is reported like the left one's, but its release is not.
    EXPECT_EQ(events, (std::vector<std::string>{"down 10,2", "up 10,-40", "down 10,2"}));
}

TEST_F(MainWindowTest, TheUserOpensAFileWithAClickAndAFolderWithADoubleClickOrEnter) {
    testing::TempFolder folder;
    std::filesystem::create_directory(testing::Join(folder.path, "sub"));
    std::ofstream(testing::Join(folder.path, "a.txt"), std::ios::binary) << "A\r\n";
    form.FormCreate();
    form.DirectoryListBox1.SetDirectory(folder.path);
    // The lists announce their rows when events are pumped; without this, RowOf would search lists
    // that are not filled yet.
    QCoreApplication::processEvents();

    EntryListView* files = ListViewOf(form.FileListBox1);
    ASSERT_NE(files, nullptr);
    const int fileRow = RowOf(*files, QStringLiteral("a.txt"));
    ASSERT_GE(fileRow, 0);
    // The click goes to the viewport, because visualRect counts in the viewport's coordinates and
    // a scroll area gets its mouse events there.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualRect(files->model()->index(fileRow, 0)).center());
    EXPECT_EQ(form.RichEdit1.Text(), "A\r\n");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("a.txt - Velmora ver.1.13"));

    EntryListView* folders = ListViewOf(form.DirectoryListBox1);
    ASSERT_NE(folders, nullptr);
    const int subRow = RowOf(*folders, QStringLiteral("sub"));
    ASSERT_GE(subRow, 0);
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {},
                       folders->visualRect(folders->model()->index(subRow, 0)).center());
    EXPECT_EQ(form.DirectoryListBox1.Directory(), testing::Join(folder.path, "sub"));

    // Enter opens the selected entry: the folder above.
    QTest::keyClick(folders, Qt::Key_Up);
    QTest::keyClick(folders, Qt::Key_Return);
    EXPECT_EQ(form.DirectoryListBox1.Directory(), folder.path);
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(MainWindowTest, TheRepairBarSitsAboveTheViewerWhichKeepsItsTopLineAndItsButtonRepairs) {
    std::string euc;
    for (int line = 0; line < 200; ++line) euc += "\xA4\xA2\xA4\xA4\xA4\xA6\xB4\xC1\xBB\xFA\r\n";
    form.RichEdit1.SetText(euc);
    // Setting the caret at the end scrolls the viewer away from the top. Otherwise the top line
    // would be 0 and could stay the same by chance.
    form.RichEdit1.SetSelStart(static_cast<Position>(euc.size()));
    QCoreApplication::processEvents();
    const auto topLine = window->View().TopRow().line;
    ASSERT_GT(topLine, LineIndex(0));
    // Taken before the bar shows, as the place to which the viewer must return after the repair.
    const int viewerTop = form.RichEdit1.Top();

    form.SuggestRepair();
    QCoreApplication::processEvents();
    InfoBarWidget& bar = window->InfoBar();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_EQ(form.RichEdit1.Top(), viewerTop + form.InfoBar1.Height());
    // QRect::bottom() is the last row inside the rectangle, so one more is the row where the
    // viewer must begin: no gap and no overlap.
    EXPECT_EQ(bar.geometry().bottom() + 1, window->View().geometry().top());
    EXPECT_EQ(window->View().TopRow().line, topLine);
    EXPECT_EQ(bar.accessibleName(),
              QString::fromUtf8("この文書は EUC-JP で書かれているようです。"));

    bar.ActionButton().click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(form.RichEdit1.Top(), viewerTop);
    // The text itself has changed: the first two characters, A4 A2 A4 A4 in EUC-JP, are now 82 A0
    // 82 A2 in Shift-JIS.
    EXPECT_EQ(form.RichEdit1.Text().substr(0, 4), "\x82\xA0\x82\xA2");
}

TEST_F(MainWindowTest, ABarThatOffersNothingShowsNoActionButtonAndItsCloseBoxTakesItAway) {
    InfoBarWidget& bar = window->InfoBar();
    form.InfoBar1.Show("このファイルはテキストではないようです。");
    QCoreApplication::processEvents();
    ASSERT_TRUE(bar.isVisible());
    // isVisibleTo tells whether the button would show together with the bar, whatever the state of
    // the windows around it.
    EXPECT_FALSE(bar.ActionButton().isVisibleTo(&bar));
    EXPECT_EQ(bar.accessibleName(), QString::fromUtf8("このファイルはテキストではないようです。"));
    // The same bar offering a repair shows its button again.
    form.InfoBar1.Show("この文書は UTF-16 で書かれているようです。", "ShiftJIS に変換");
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.ActionButton().isVisibleTo(&bar));
    // Going back to a message without an action checks that the button is put away again after it
    // has been shown.
    form.InfoBar1.Show("このファイルはテキストではないようです。");
    QCoreApplication::processEvents();
    auto* close = bar.findChild<QToolButton*>();
    ASSERT_NE(close, nullptr);
    close->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.isVisible());
    // A closed bar has to give up its height in the form as well, or the viewer would keep an
    // empty strip above it.
    EXPECT_EQ(form.InfoBar1.Height(), 0);
}

// Shown, hidden by a file that needs no repair, and shown again: the bar is laid out whole each
// time, its text, button and close box inside it and clickable.
TEST_F(MainWindowTest, TheRepairBarIsWholeEveryTimeItShows) {
    testing::TempFolder folder;
    std::string utf8, sjis, euc;
    for (int line = 0; line < 20; ++line) {
        utf8 += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0\r\n";
        sjis += "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8F\xCD\r\n";
        euc += "\xA4\xA2\xA4\xA4\xA4\xA6\xB4\xC1\xBB\xFA\r\n";
    }
    // The leading digits fix the order in the file list, so that rows 0, 1 and 2 are the UTF-8,
    // the Shift-JIS and the EUC-JP file.
    std::ofstream(testing::Join(folder.path, "1-utf8.txt"), std::ios::binary) << utf8;
    std::ofstream(testing::Join(folder.path, "2-sjis.txt"), std::ios::binary) << sjis;
    std::ofstream(testing::Join(folder.path, "3-euc.txt"), std::ios::binary) << euc;
    form.FormCreate();
    form.DirectoryListBox1.SetDirectory(folder.path);
    InfoBarWidget& bar = window->InfoBar();
    // Checks the bar after each file that brings it up. A failed ASSERT leaves just this lambda,
    // and the trace names the file it failed on.
    const auto expectWhole = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(bar.isVisible());
        EXPECT_GT(bar.height(), 0);
        // The widget's height and the height the form reckons with must agree, since the form
        // places the viewer by its own.
        EXPECT_EQ(bar.height(), form.InfoBar1.Height());
        EXPECT_EQ(bar.geometry().bottom() + 1, window->View().geometry().top());
        const QWidget* parts[] = {&bar.ActionButton(), &bar.CloseButton()};
        for (const QWidget* part : parts) {
            EXPECT_GT(part->height(), 0);
            EXPECT_TRUE(bar.rect().contains(part->geometry()));
        }
    };
    for (int file = 0; file < 3; ++file) {
        form.FileListBox1.UserSelect(file);
        QCoreApplication::processEvents();
        // The Shift-JIS file in the middle needs no repair, so the bar goes away and has to be
        // laid out afresh for the third file.
        if (file == 1) {
            EXPECT_FALSE(bar.isVisible());
            EXPECT_EQ(form.InfoBar1.Height(), 0);
        } else {
            expectWhole(file == 0 ? "UTF-8" : "EUC-JP after Shift-JIS");
        }
    }
    // The bar now belongs to the EUC-JP file, so its button converts that text.
    bar.ActionButton().click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(form.RichEdit1.Text().substr(0, 4), "\x82\xA0\x82\xA2");
}

TEST_F(MainWindowTest, ASearchOrANarrowingThatFindsNothingSaysSoInTheEmptyList) {
    testing::TempFolder folder;
    std::ofstream(testing::Join(folder.path, "a.txt"), std::ios::binary) << "A\r\n";
    form.FormCreate();
    form.DirectoryListBox1.SetDirectory(folder.path);
    form.ComboBox1.TakeTextFromUser("nowhere");
    EntryListView* files = ListViewOf(form.FileListBox1);
    EntryListView* navigation = ListViewOf(form.ListBox1);
    ASSERT_NE(files, nullptr);
    ASSERT_NE(navigation, nullptr);

    form.BitBtn1.Click();  // no file selected: the file list is narrowed
    QCoreApplication::processEvents();
    // The one file does not contain "nowhere", so the narrowed list has no rows and shows the note
    // in their place.
    EXPECT_EQ(files->model()->rowCount(), 0);
    EXPECT_EQ(files->Note(), QStringLiteral("見つかりませんでした"));

    // Update brings back the file that the narrowing took out, so that row 0 exists when it is
    // selected.
    form.FileListBox1.Update();
    form.FileListBox1.UserSelect(0);
    form.BitBtn1.Click();  // the shown file is searched
    QCoreApplication::processEvents();
    // The file list's note goes when the list is filled again; the search in the file puts its own
    // note in the navigation list.
    EXPECT_EQ(files->Note(), QString());
    EXPECT_EQ(navigation->model()->rowCount(), 0);
    EXPECT_EQ(form.ListMode, lmSearchHits);
    EXPECT_EQ(navigation->Note(), QStringLiteral("見つかりませんでした"));
}

TEST_F(MainWindowTest,
       ScreenReadersNameTheListsByWhatTheyHoldTheViewerByWhatItShowsAndTheSearchBox) {
    const std::pair<const platform::Control*, const char*> lists[] = {
        {&form.DirectoryListBox1, "フォルダー一覧"},
        {&form.FileListBox1, "ファイル一覧"},
        {&form.ListBox1, "見出しと検索結果"}};
    for (const auto& [control, name] : lists) {
        EntryListView* view = ListViewOf(*control);
        ASSERT_NE(view, nullptr) << name;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(name));
    }
    // The viewer is called by what it shows: the hint at start, then the file or the no-file
    // text.
    QAccessibleInterface* viewer = QAccessible::queryAccessibleInterface(&window->View());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->text(QAccessible::Name),
              QStringLiteral("ここに選択したファイルの内容が表示されます"));
    testing::TempFolder folder;
    // Named in the file system's own form: UTF-8 bytes on Linux, UTF-16 on Windows.
    std::ofstream(std::filesystem::path(folder.path) / std::filesystem::path(u8"日記.txt"),
                  std::ios::binary)
        << "A\r\n";
    form.FormCreate();
    form.DirectoryListBox1.SetDirectory(folder.path);
    form.FileListBox1.UserSelect(0);
    EXPECT_EQ(viewer->text(QAccessible::Name), QStringLiteral("日記.txt"));
    // Without a selected file the name has to change to the text shown then, and not stay at the
    // last file's name.
    form.NoSelectedFile();
    EXPECT_EQ(viewer->text(QAccessible::Name), QStringLiteral("ファイルは選択されていません"));

    // The search box's field has a name, and its button is told as the control that acts on
    // the box.
    auto* searchBox = window->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* button = window->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    ASSERT_TRUE(searchBox && button);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(searchBox->lineEdit());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("検索する文字列"));
    QAccessibleInterface* buttonInterface = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(buttonInterface, nullptr);
    bool controlsTheBox = false;
    // A relation is a pair of the other object's interface and the kind of relation. One that
    // leads to the search box is enough.
    for (const auto& [other, relation] : buttonInterface->relations(QAccessible::Controlled))
        controlsTheBox = controlsTheBox || other->object() == searchBox;
    EXPECT_TRUE(controlsTheBox);
}

TEST_F(MainWindowTest, TheSearchBoxKeepsWhatWasTypedAndOffersOnlyAnEntryItBeginsExactly) {
    auto* searchBox = window->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ASSERT_NE(searchBox, nullptr);
    QLineEdit* edit = searchBox->lineEdit();
    // Each entry goes in at the top, so the history ends up with the full-width entry first and
    // "ABC" second.
    form.ComboBox1.Insert(0, "ABC");
    form.ComboBox1.Insert(0, "ＡＢＣ");
    // Key by key, as an input method gives full-width letters.
    const auto typeOn = [&](const QString& text) {
        for (const QChar c : text) {
            // Key code 0 with a text stands for input that belongs to no key; the field inserts
            // the text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
        }
    };
    const auto type = [&](const QString& text) {
        // The box is emptied first, so that each case starts without text or an offer left by the
        // one before.
        form.ComboBox1.SetText("");
        edit->setFocus();
        typeOn(text);
    };
    // shown is what stands in the field, with any offered ending; text is what the form gets. For
    // "AB" the field shows "ABC" while the form still has "AB".
    struct Case {
        QString typed, shown, text;
    } cases[] = {
        {"abc", "abc", "abc"},
        {QStringLiteral("ａｂｃ"), QStringLiteral("ａｂｃ"), QStringLiteral("ａｂｃ")},
        {"AB", "ABC", "AB"},  // the offer stands selected beside the typed text
        {"ABX", "ABX", "ABX"},
        {"BC", "BC", "BC"},
    };
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(edit->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(form.ComboBox1.Text(), c.text.toStdString()) << c.typed.toStdString();
    }
    // Typing on replaces the offer, and Backspace takes it away without offering it again.
    type("AB");
    // The offered "C" is selected, so the typed "D" takes its place. No entry begins with "ABD",
    // so nothing new is offered.
    typeOn("D");
    EXPECT_EQ(edit->text(), QStringLiteral("ABD"));
    EXPECT_EQ(form.ComboBox1.Text(), "ABD");
    type("AB");
    // Backspace deletes the selected "C" and no typed letter. A fresh offer at this point would
    // make it impossible to get rid of the ending.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("AB"));
    EXPECT_EQ(form.ComboBox1.Text(), "AB");
    // Taking the offer makes it typed; Enter changes nothing.
    type("AB");
    // End removes the selection, and from then on the form's text includes the offered ending.
    QTest::keyClick(edit, Qt::Key_End);
    EXPECT_EQ(form.ComboBox1.Text(), "ABC");
    type("abc");
    // Enter must not swap the typed "abc" for the entry "ABC", which differs in case alone.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(form.ComboBox1.Text(), "abc");
}

TEST_F(MainWindowTest, EscapeInTheWindowReachesTheForm) {
    int escapes = 0;
    form.Form1.OnEscape = [&] { ++escapes; };
    // Key focus exists in the active window only, and both halves of this test depend on it.
    QApplication::setActiveWindow(window);
    window->View().setFocus();
    QTest::keyClick(&window->View(), Qt::Key_Escape);
    auto* searchBox = window->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ASSERT_NE(searchBox, nullptr);
    searchBox->lineEdit()->setFocus();
    QTest::keyClick(searchBox->lineEdit(), Qt::Key_Escape);
    // One Escape came from the viewer and one from the search field, so neither widget may swallow
    // the key.
    EXPECT_EQ(escapes, 2);
}

TEST_F(MainWindowTest, TheCaptionFollowsTheForm) {
    form.Form1.SetCaption("a.txt - Velmora ver.1.13");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("a.txt - Velmora ver.1.13"));
}

TEST_F(MainWindowTest, TheContextMenuOpensWhereTheViewAsksForIt) {
    // The signal is raised by hand with a position on the screen, which tests the window's part
    // without a mouse event.
    emit window->View().contextMenuRequestedAt(window->mapToGlobal(QPoint(300, 100)));
    EXPECT_TRUE(window->PopupMenu().isVisible());
    window->PopupMenu().hide();
}

TEST_F(MainWindowTest, TheRightReleaseOpensTheContextMenuThereWithTheRulesOfThatMoment) {
    form.RichEdit1.SetText("abcdef");
    QWidget* viewport = window->View().viewport();
    QMenu& menu = window->PopupMenu();
    // The actions are found by their place in the menu, so a change of the menu's order has to be
    // followed here.
    QAction* copy = menu.actions().at(0);
    QAction* all = menu.actions().at(2);
    // A selection made without the mouse (the keyboard, select-all) counts as well.
    form.RichEdit1.SetSelection(0_pos, 6_pos);
    const QPoint release(40, 30);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, release);
    ASSERT_TRUE(menu.isVisible());
    // The menu may stand up to two pixels away from the point of the release, counted over both
    // axes together.
    EXPECT_LE((menu.pos() - viewport->mapToGlobal(release)).manhattanLength(), 2);
    // The whole text is selected: there is something to copy, and nothing more to select.
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(all->isEnabled());
    menu.hide();

    // With the selection gone the two actions swap their states, which shows that they are set
    // anew at each opening.
    form.RichEdit1.SetSelStart(0_pos);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, release);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(all->isEnabled());
    menu.hide();
}

TEST_F(MainWindowTest, TheWindowIsDestroyedWithoutTouchingTheForm) {
    delete window;
    // Cleared so that no later code reaches the destroyed window through this pointer.
    window = nullptr;
    // The form lives on; its components no longer reach widgets.
    form.Form1.SetCaption("x");
    // These calls touch controls whose widgets are gone. There is nothing to compare: the test
    // passes if they return normally.
    form.Panel1.SetWidth(100);
    form.ListBox1.Add("entry");
    form.ComboBox1.SetText("text");
    form.Copy1->SetEnabled(false);
}

TEST(WindowPlacementTest, CentresRoundingTowardZeroAndNeverAboveOrLeftOfTheScreen) {
    // Half the free space goes on each side: (1024 - 520) / 2 = 252 and (768 - 390) / 2 = 189. An
    // odd remainder is cut, so 505 gives 252 and 503 gives 251. A window larger than the screen
    // would get (400 - 520) / 2 = -60 and is put at 0 instead, which keeps its top left corner in
    // view.
    struct Case {
        QSize screen, window;
        QPoint expected;
    } cases[] = {
        {{1024, 768}, {520, 390}, {252, 189}},
        {{1025, 769}, {520, 390}, {252, 189}},
        {{1024, 768}, {521, 391}, {251, 188}},
        {{400, 300}, {520, 390}, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(CentredOrigin(c.screen, c.window), c.expected);
}

}  // namespace
}  // namespace velmora::qt
