/*
 * Checks Ctrl+F in the main window and the modal box that asks for a line of text. The first test
 * sends the key to the window and looks at the search box's field; the second plays the user
 * through timers while AskInTextBox blocks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/application/text_input_box.h"
#include "qt/window_test.h"

namespace velmora::qt {
namespace {

using EditCommandsTest = WindowTest;

TEST_F(EditCommandsTest, CtrlFPutsTheFocusInTheSearchBoxWithItsTextSelected) {
    form.FormCreate();
    Show();
    window->activateWindow();
    // A widget has the focus only in the active window, so the window is made active before the
    // key is sent.
    QApplication::setActiveWindow(window);
    auto* combo = window->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ASSERT_NE(combo, nullptr);
    ASSERT_FALSE(combo->lineEdit()->hasFocus());
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(combo->lineEdit()->hasFocus());
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("Velmora"));
}

// The box keeps itself open with the refusal's word until an answer is taken.
TEST(TextInputBox, ShowsTheRefusalAndStaysOpenUntilAnAnswerIsTaken) {
    std::vector<std::string> asked;
    std::vector<QString> words;
    const auto answer = [&](const QString& text) {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* field = box->findChild<QLineEdit*>(QStringLiteral("TextInputField"));
        field->setText(text);
        box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        // Taking "7" leaves no visible refusal, so words gets an entry for "x" alone.
        if (auto* word = box->findChild<QLabel*>(QStringLiteral("TextInputRefusal"));
            word->isVisible())
            words.push_back(word->text());
    };
    // AskInTextBox does not return until the box closes, so the answers are queued beforehand. The
    // second is queued from within the first and so meets the box after the refusal.
    QTimer::singleShot(0, [&] {
        answer(QStringLiteral("x"));
        QTimer::singleShot(0, [&] { answer(QStringLiteral("7")); });
    });
    const auto taken = AskInTextBox(nullptr, "Go", "Line:", [&](const std::string& typed) {
        asked.push_back(typed);
        return typed == "7" ? std::string() : std::string("no");
    });
    EXPECT_EQ(taken, "7");
    EXPECT_EQ(asked, (std::vector<std::string>{"x", "7"}));
    EXPECT_EQ(words, (std::vector<QString>{QStringLiteral("no")}));

    // Rejecting the box gives no answer, although this check would have taken one.
    QTimer::singleShot(0,
                       [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
    EXPECT_FALSE(
        AskInTextBox(nullptr, "Go", "Line:", [](const std::string&) { return std::string(); }));
}

}  // namespace
}  // namespace velmora::qt
