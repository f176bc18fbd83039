/*
 * Turns a seed and a catalogue of names into an endless run of random steps. Next is the entry
 * point: it serves steps waiting in burst_ before it makes new ones, and it fills that queue
 * either with a burst ending in a long operation or with a look at a search hit. Action and
 * LongOperation choose a verb by weight and fill in its target, word and numbers with Pick and
 * Below. Steps are only described here, not carried out.
 */
#include "qt/monkey/generator.h"

#include <QKeySequence>
#include <array>

#include "qt/monkey/sample_texts.h"
#include "qt/monkey/test_folder.h"

namespace velmora::monkey {
namespace {

// Pick returns a reference, so its answer for an empty list has to outlive the call.
const std::string kNone;

// Keys a reader presses: moving, selecting, the function keys, Tab, Enter, Escape, letters and
// digits. With the modifiers below they also make every Ctrl and Alt shortcut of the menus.
constexpr std::array<Qt::Key, 30> kKeys = {
    Qt::Key_Left,     Qt::Key_Right,  Qt::Key_Up,    Qt::Key_Down,      Qt::Key_PageUp,
    Qt::Key_PageDown, Qt::Key_Home,   Qt::Key_End,   Qt::Key_Tab,       Qt::Key_Backtab,
    Qt::Key_Return,   Qt::Key_Escape, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete,
    Qt::Key_F1,       Qt::Key_F3,     Qt::Key_F5,    Qt::Key_F10,       Qt::Key_Menu,
    Qt::Key_A,        Qt::Key_C,      Qt::Key_E,     Qt::Key_F,         Qt::Key_J,
    Qt::Key_O,        Qt::Key_U,      Qt::Key_V,     Qt::Key_H,         Qt::Key_1,
};

}  // namespace

Generator::Generator(std::uint64_t seed, Catalogue catalogue)
    : random_(seed), catalogue_(std::move(catalogue)) {}

// Yields 0 to bound - 1, so Below(20) ends at 19. A bound of zero or less gives 0 without drawing
// a number, which also avoids a division by zero.
int Generator::Below(int bound) {
    return bound <= 0 ? 0 : static_cast<int>(random_() % static_cast<std::uint64_t>(bound));
}

const std::string& Generator::Pick(const std::vector<std::string>& names) {
    return names.empty() ? kNone
                         : names[static_cast<std::size_t>(Below(static_cast<int>(names.size())))];
}

// Of 100 rolls, 20 give Ctrl, 10 Shift, 5 Alt, 5 Ctrl+Shift and the other 60 a bare key. The
// result is portable text such as "Ctrl+A", which does not change with the system's language.
std::string Generator::Key() {
    Qt::KeyboardModifiers modifiers;
    const int roll = Below(100);
    if (roll < 20)
        modifiers = Qt::ControlModifier;
    else if (roll < 30)
        modifiers = Qt::ShiftModifier;
    else if (roll < 35)
        modifiers = Qt::AltModifier;
    else if (roll < 40)
        modifiers = Qt::ControlModifier | Qt::ShiftModifier;
    const Qt::Key key = kKeys[static_cast<std::size_t>(Below(static_cast<int>(kKeys.size())))];
    return QKeySequence(QKeyCombination(modifiers, key))
        .toString(QKeySequence::PortableText)
        .toStdString();
}

Step Generator::Next() {
    // A new burst starts only when the last one is used up, so bursts never interleave.
    if (burst_.empty() && Chance(12)) {
        // A burst: input queued to arrive within the first pumps of the long operation after it.
        for (int queued = 1 + Below(4); queued > 0; --queued) {
            // One to four actions, each with a delay of 0 to 39 ms, go ahead of the long
            // operation, so that they are already queued when it starts.
            burst_.push_back(Action());
            burst_.back().delayMs = Below(40);
        }
        burst_.push_back(LongOperation());
    }
    if (!burst_.empty()) {
        // Copied before the pop, which destroys the queue's own element.
        Step step = burst_.front();
        burst_.pop_front();
        return step;
    }
    Step step = Action();
    // Some steps are queued, most to arrive within the next long operation, some much later.
    if (Chance(30)) {
        const int roll = Below(100);
        // Half of the delays are below 20 ms, 35 in 100 below 300 and the rest below 3000; a roll
        // of 90, for example, draws from 0 to 2999.
        step.delayMs = roll < 50 ? Below(20) : roll < 85 ? Below(300) : Below(3000);
    }
    // A person who searched mostly looks at a hit next.
    if (step.verb == Verb::Search && !step.Queued() && Chance(50)) {
        // burst_ is empty whenever this point is reached, so the hit is the very next step
        // returned and no burst can come between it and its search. A queued search is left out,
        // as its hits would not be there yet.
        Step hit;
        hit.verb = Verb::Row;
        hit.target = "ListBox1";
        hit.numbers = {Below(100000), 0};
        burst_.push_back(hit);
    }
    return step;
}

// Weights are 30 for a file row, 25 for a search, 25 for a shortcut and 20 for a menu item.
// Without shortcuts, rolls 55 to 79 fall through to the menu, which then has 45.
Step Generator::LongOperation() {
    Step step;
    const int roll = Below(100);
    if (roll < 30) {
        step.verb = Verb::Row;
        step.target = "FileListBox1";
        // The generator does not know how long the list is, so the row number is drawn from a wide
        // range, 0 to 99999.
        step.numbers = {Below(100000), 0};
        step.word = Chance(70) ? std::string("big.txt") : Pick(catalogue_.fileNames);
    } else if (roll < 55) {
        step.verb = Verb::Search;
        step.target = "ComboBox1";
        step.word = kSearchWords[Below(static_cast<int>(std::size(kSearchWords)))];
    } else if (roll < 80 && !catalogue_.shortcuts.empty()) {
        step.verb = Verb::Key;
        step.target = Pick(catalogue_.shortcuts);
    } else {
        step.verb = Verb::Menu;
        step.target = Pick(catalogue_.menuItems);
    }
    return step;
}

// The bounds are cumulative per thousand: a verb's share is its bound less the one before, so Type
// has 220 - 180 = 40. Moving one bound also changes the share of the verb after it.
Step Generator::Action() {
    Step step;
    const int roll = Below(1000);
    if (roll < 180) {
        step.verb = Verb::Key;
        step.target = Key();
    } else if (roll < 220) {
        step.verb = Verb::Type;
        step.target = "focus";
        step.word = kSearchWords[Below(static_cast<int>(std::size(kSearchWords)))];
    } else if (roll < 330) {
        step.verb = Verb::Click;
        step.target = Pick(catalogue_.widgets);
        const int button = Below(10);
        // Seven rolls in ten give button 0, two give 1 and one gives 2. A braced list is evaluated
        // from left to right, so the order of the draws is fixed, as it would not be among
        // function arguments.
        step.numbers = {button < 7 ? 0 : button < 9 ? 1 : 2, Thousandths(), Thousandths()};
    } else if (roll < 360) {
        step.verb = Verb::DoubleClick;
        step.target = Pick(catalogue_.widgets);
        step.numbers = {Thousandths(), Thousandths()};
    } else if (roll < 450) {
        step.verb = Verb::Drag;
        // Mostly the splitter bars, by as much as the window is wide.
        step.target = Chance(60) ? Pick(catalogue_.bars) : Pick(catalogue_.widgets);
        // The last two numbers are signed distances, -400 to 400 across and -300 to 300 down.
        step.numbers = {Thousandths(), Thousandths(), Below(801) - 400, Below(601) - 300};
    } else if (roll < 480) {
        step.verb = Verb::Wheel;
        step.target = Pick(catalogue_.widgets);
        // Multiples of 60 from -360 to 360, zero included.
        step.numbers = {Thousandths(), Thousandths(), (Below(13) - 6) * 60};
    } else if (roll < 630) {
        step.verb = Verb::Row;
        step.target = Pick(catalogue_.lists);
        step.numbers = {Below(100000), Chance(20) ? 1 : 0};
        // Files by name, the large one often: its loading, headings, search and repairs pump.
        if (step.target == "FileListBox1" && Chance(50))
            step.word = Chance(40) ? std::string("big.txt") : Pick(catalogue_.fileNames);
    } else if (roll < 790) {
        step.verb = Verb::Menu;
        step.target = Pick(catalogue_.menuItems);
    } else if (roll < 840) {
        step.verb = Verb::Button;
        step.target = Pick(catalogue_.buttons);
    } else if (roll < 930) {
        step.verb = Verb::Search;
        step.target = "ComboBox1";
        step.word = Chance(10) ? std::string()
                               : kSearchWords[Below(static_cast<int>(std::size(kSearchWords)))];
    } else if (roll < 960) {
        step.verb = Verb::Resize;
        step.target = "Window";
        // Widths run from 150 to 1349 and heights from 100 to 999.
        step.numbers = {150 + Below(1200), 100 + Below(900)};
    } else if (roll < 963) {
        // Kept to 3 steps in 1000.
        step.verb = Verb::Close;
    } else if (roll < 978) {
        step.verb = Verb::Write;
        // Draws index 0 or 1, so WrittenFiles has to hold at least two names.
        step.target = TestFolder::WrittenFiles()[static_cast<std::size_t>(Below(2))];
        step.numbers = {Chance(20) ? 1 : 0, Below(1000)};
    } else {
        step.verb = Verb::Wait;
        step.numbers = {Below(200)};
    }
    return step;
}

}  // namespace velmora::monkey
