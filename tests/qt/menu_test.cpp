/*
 * Drives a menu bar built from a platform::MenuItem tree and compares what a user would meet with
 * what the tree holds. The fixture fills the tree, hands it to BuildMainMenu, then shows and
 * activates the window. The tests act on one side, by key press, action trigger or a setter on a
 * tree item, and look at the other. Handlers log their item's name in ran, failures land in the
 * fake message box, and state is read from the QActions or the accessibility tree. Nothing clears
 * ran, so its expected contents grow through a test.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/menu_item.h"
#include "platform/qt/application/handler_guard.h"
#include "platform/qt/menus/menu_bindings.h"
#include "platform/qt/application/qt_application.h"
#include "support/fake_platform.h"

namespace velmora::qt {
namespace {

using platform::CtrlShortCut;
using D = platform::MenuItem::Design;

// A window with a main menu Edit (Copy Ctrl+C, All Ctrl+A, two radio items, a hidden item, a
// toggle, and a radio item of a group that is never checked, as the repairs are) and an edit
// field that has the focus, as the search box may have it.
class MenuTest : public ::testing::Test {
  protected:
    // The tree comes first, then the handlers, then the menu bar built from both, and the focus
    // last, once the window is active. The item pointers are taken while siblings are still being
    // added, so the fixture relies on Add leaving earlier items where they are.
    MenuTest() {
        edit = &root.Add(D{"Edit1", "編集(&E)"});
        copy = &edit->Add(D{"Copy2", "コピー(&C)     ", CtrlShortCut('C'), 0, false, false});
        all = &edit->Add(D{"All1", "すべて選択(&A)", CtrlShortCut('A')});
        edit->Add(D{"N1", "-"});
        small = &edit->Add(D{"Small", "小", 0, 1, true, true, true});
        large = &edit->Add(D{"Large", "大", 0, 1, true});
        hidden = &edit->Add(D{"Hidden", "隠し", 0, 0, false, true, false, false});
        toggle = &edit->Add(D{"Toggle", "切替", 0, 4});
        edit->Add(D{"Repair", "変換", 0, 2, true});
        // Hidden, Toggle and Repair get no handler, so they leave no trace in ran. The pointer is
        // captured by value, since the loop variable changes with each round.
        for (platform::MenuItem* item : {edit, copy, all, small, large})
            item->OnClick = [this, item] { ran.push_back(item->Name()); };

        field = new QLineEdit(QStringLiteral("some text"), &window);
        window.setCentralWidget(field);
        // Several tests replace an OnClick after this call, so the bindings have to look the
        // handler up at the moment of the click instead of keeping a copy from here.
        BuildMainMenu(*window.menuBar(), window, root, guard);
        window.show();
        window.activateWindow();
        // Qt delivers focus and shortcuts by the active window, so keys sent before activation
        // could miss the menu.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        field->deselect();
    }

    // Matches the whole caption or the caption up to the tab before the keys, so "コピー(&C)" finds
    // "コピー(&C)\tCtrl+C" but a mere prefix of another caption finds nothing. Captions are given
    // with their ampersand and without padding. Returns null when no action fits.
    QAction* ActionOf(const char* caption) const {
        const QString text = QString::fromUtf8(caption);
        for (QAction* action : window.findChildren<QAction*>())
            if (action->text() == text || action->text().startsWith(text + QLatin1Char('\t')))
                return action;
        return nullptr;
    }
    QMenu* EditMenu() const { return window.menuBar()->actions().at(0)->menu(); }

    // Members are built in this order and destroyed in reverse: the application precedes the
    // window, as Qt demands of widgets, guard follows the app and box it takes, and the window
    // goes before the tree its menus were built from.
    QtApplication app;
    testing::FakeMessageBox box;
    HandlerGuard guard{app, box};
    platform::MenuItem root{D{"MainMenu1", ""}};
    platform::MenuItem *edit, *copy, *all, *small, *large, *hidden, *toggle;
    std::vector<std::string> ran;
    QMainWindow window;
    // A child of window, which deletes it.
    QLineEdit* field;
};

// Ctrl+A belongs to All1, which sits below Edit1, so the parent's handler has to be logged first.
TEST_F(MenuTest, AShortcutRunsTheMenusAboveTheItemFirst) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ran, (std::vector<std::string>{"Edit1", "All1"}));
    // The keystroke went to the menu, not to the focused field.
    EXPECT_TRUE(field->selectedText().isEmpty());
}

TEST_F(MenuTest, AShortcutOfADisabledItemRunsOnlyTheMenusAboveItAndIsConsumed) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ran, (std::vector<std::string>{"Edit1"}));

    // The menu's handler may enable the item in time for its own shortcut.
    edit->OnClick = [this] { copy->SetEnabled(true); };
    // The replaced Edit handler enables Copy2 but logs nothing, so this second press adds only
    // "Copy2" to the "Edit1" left by the first. It passes only if the enabled state is read after
    // the parent's handler has run.
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ran, (std::vector<std::string>{"Edit1", "Copy2"}));
}

TEST_F(MenuTest, FunctionKeysShowTheirNamesAndReachTheirItems) {
    const int f3 = platform::FunctionKeyShortCut(3);
    EXPECT_EQ(ShortCutText(f3), QStringLiteral("F3"));
    EXPECT_EQ(ShortCutText(platform::scShift + f3), QStringLiteral("Shift+F3"));
    EXPECT_EQ(ShortCutKeys(platform::scShift + f3), QKeySequence(Qt::SHIFT | Qt::Key_F3));

    // A tree and window of its own, as the fixture has no function keys. The tree is declared
    // before the window so that it outlives it. Find has no handler, so only the two items reach
    // ran.
    platform::MenuItem menu{D{"Menu", ""}};
    platform::MenuItem& find = menu.Add(D{"Find", "検索(&S)"});
    platform::MenuItem& next = find.Add(D{"Next", "次を検索(&N)", f3});
    platform::MenuItem& previous = find.Add(D{"Prev", "前を検索(&P)", platform::scShift + f3});
    next.OnClick = [this] { ran.push_back("Next"); };
    previous.OnClick = [this] { ran.push_back("Prev"); };
    QMainWindow other;
    auto* otherField = new QLineEdit(&other);
    other.setCentralWidget(otherField);
    BuildMainMenu(*other.menuBar(), other, menu, guard);
    other.show();
    other.activateWindow();
    // Two windows are now open, and the keys below count only once this one is the active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    otherField->setFocus();
    QTest::keyClick(otherField, Qt::Key_F3);
    QTest::keyClick(otherField, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(ran, (std::vector<std::string>{"Next", "Prev"}));
}

TEST_F(MenuTest, ItemsShowCaptionShortcutAndTheCoreItemsState) {
    QAction* copyAction = ActionOf("コピー(&C)");
    ASSERT_NE(copyAction, nullptr);
    EXPECT_EQ(copyAction->text(), QString::fromUtf8("コピー(&C)\tCtrl+C"));
    EXPECT_FALSE(copyAction->isEnabled());
    // The keys are shown as text only. Qt ignores the shortcut of a disabled action, so a real one
    // on Copy2 could not run Edit1 while Copy2 is off, as the shortcut test expects.
    EXPECT_TRUE(copyAction->shortcut().isEmpty());
    // The action has to follow the setter at once, with no reopening of the menu in between.
    copy->SetEnabled(true);
    EXPECT_TRUE(copyAction->isEnabled());

    QAction* smallAction = ActionOf("小");
    QAction* largeAction = ActionOf("大");
    ASSERT_TRUE(smallAction && largeAction);
    EXPECT_TRUE(smallAction->isChecked());
    EXPECT_FALSE(largeAction->isChecked());
    ASSERT_NE(smallAction->actionGroup(), nullptr);
    EXPECT_TRUE(smallAction->actionGroup()->isExclusive());  // drawn with a radio dot

    // Small is not touched here; it loses its check because it shares group 1 with Large.
    large->SetChecked(true);
    EXPECT_FALSE(smallAction->isChecked());
    EXPECT_TRUE(largeAction->isChecked());
}

TEST_F(MenuTest, ChoosingAnItemRunsItsClickAndKeepsTheCoreItemsCheck) {
    QMenu* menu = EditMenu();
    ASSERT_NE(menu, nullptr);
    // Emitting the signal runs what opening the menu would run, without a popup on the screen.
    emit menu->aboutToShow();
    EXPECT_EQ(ran, (std::vector<std::string>{"Edit1"}));

    // Qt would uncheck a checked action on a click; the item's own state stands.
    ActionOf("小")->trigger();
    // Triggering the action adds Small alone: the menus above it run when they open, not again
    // when an item is chosen.
    EXPECT_EQ(ran, (std::vector<std::string>{"Edit1", "Small"}));
    EXPECT_TRUE(ActionOf("小")->isChecked());
}

// An exception must not pass through Qt's signal dispatch, so it has to be caught around the
// handler and turned into a message. The box takes the application's title as its caption, and the
// failure's text gains a full stop.
TEST_F(MenuTest, AFailureInAHandlerIsReportedAndGoesNoFurther) {
    app.SetTitle("Velmora ver.1.13");
    all->OnClick = [] { throw Failure("ﾌｧｲﾙ /x は開けません"); };
    ActionOf("すべて選択(&A)")->trigger();
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "Velmora ver.1.13");
    EXPECT_EQ(box.shown[0].text, "ﾌｧｲﾙ /x は開けません.");
    EXPECT_TRUE(box.shown[0].error);

    // An int derives from no exception class, so only a catch-all handler can report it. The text
    // is left open here; what counts is a second box marked as an error.
    all->OnClick = [] { throw 42; };
    ActionOf("すべて選択(&A)")->trigger();
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_TRUE(box.shown[1].error);
}

TEST_F(MenuTest, ScreenReadersSeeEveryItemOfAGroupAsCheckableAndNoHiddenItem) {
    QMenu* menu = EditMenu();
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(accessible, nullptr);
    const auto names = [&] {
        QStringList list;
        for (int i = 0; i < accessible->childCount(); ++i)
            list << accessible->child(i)->text(QAccessible::Name);
        return list;
    };
    // Compares by prefix, so "すべて選択" also finds the name with "(A)" behind it. An unknown caption
    // fails the test but returns an empty state, so the remaining checks still run.
    const auto stateOf = [&](const char* caption) {
        for (int i = 0; i < accessible->childCount(); ++i)
            if (accessible->child(i)
                    ->text(QAccessible::Name)
                    .startsWith(QString::fromUtf8(caption)))
                return accessible->child(i)->state();
        ADD_FAILURE() << caption;
        return QAccessible::State();
    };
    EXPECT_FALSE(names().join(' ').contains(QString::fromUtf8("隠し")));
    EXPECT_TRUE(stateOf("小").checkable && stateOf("小").checked);
    EXPECT_TRUE(stateOf("大").checkable && !stateOf("大").checked);
    EXPECT_TRUE(stateOf("切替").checkable && !stateOf("切替").checked);
    EXPECT_FALSE(stateOf("すべて選択").checkable);
    // The caption's padding is not read out.
    EXPECT_FALSE(names().join('|').contains(QStringLiteral(" |")));
    // The last name has no separator after it, so its padding would escape the check above; two
    // spaces in a row catch it.
    EXPECT_FALSE(names().join('|').contains(QStringLiteral("  ")));
    toggle->SetChecked(true);
    EXPECT_TRUE(stateOf("切替").checked);
    // The items of a radio group are radio items, the toggle a check item whose state is told
    // also when off; the commands are menu items.
    const auto roleOf = [&](const char* name) {
        for (int i = 0; i < accessible->childCount(); ++i)
            if (accessible->child(i)->text(QAccessible::Name) == QString::fromUtf8(name))
                return accessible->child(i)->role();
        ADD_FAILURE() << name;
        return QAccessible::NoRole;
    };
    EXPECT_EQ(roleOf("小"), QAccessible::RadioButton);
    EXPECT_EQ(roleOf("大"), QAccessible::RadioButton);
    EXPECT_EQ(roleOf("切替"), QAccessible::CheckBox);
    // Repair is designed as a radio item like Small and Large, yet nothing in its group 2 is
    // checked, so it has to be announced as a plain command.
    EXPECT_EQ(roleOf("変換"), QAccessible::MenuItem);
    EXPECT_EQ(roleOf("すべて選択(A)"), QAccessible::MenuItem);
    // Every item is found at its place and names its menu as its parent; the menu names the
    // bar's item that opens it.
    for (int i = 0; i < accessible->childCount(); ++i) {
        EXPECT_EQ(accessible->indexOfChild(accessible->child(i)), i);
        EXPECT_EQ(accessible->child(i)->parent(), accessible);
    }
    ASSERT_NE(accessible->parent(), nullptr);
    EXPECT_EQ(accessible->parent()->text(QAccessible::Name), QString::fromUtf8("編集(E)"));
    EXPECT_EQ(accessible->parent()->child(0), accessible);

    // Shown again, the item is back at its place: after the radio items, before the toggle.
    hidden->SetVisible(true);
    const QList<QAction*> actions = menu->actions();
    // Eight items were added under Edit, the separator included. Hidden was added sixth and so
    // returns at index 5. While hidden it is absent from the menu's actions, not merely invisible,
    // which is why the count drops to 7 below.
    ASSERT_EQ(actions.size(), 8);
    EXPECT_EQ(actions[5]->text(), QString::fromUtf8("隠し"));
    EXPECT_EQ(actions[6]->text(), QString::fromUtf8("切替"));
    hidden->SetVisible(false);
    EXPECT_EQ(menu->actions().size(), 7);
}

}  // namespace
}  // namespace velmora::qt
