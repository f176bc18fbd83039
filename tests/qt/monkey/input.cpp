#include "qt/monkey/input.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/lists/entry_list_view.h"
#include "platform/qt/window/file_names.h"

namespace velmora::monkey {
namespace {

using Window = QPointer<QMainWindow>;

QWidget* Find(QMainWindow& window, const std::string& name) {
    if (name == "Window") return &window;
    if (name == "MenuBar") return window.menuBar();
    return window.findChild<QWidget*>(QString::fromStdString(name));
}

// Whether the widget can be seen on the window, so that a click can reach it.
bool Reachable(const QWidget* widget) {
    return widget && widget->isVisible() && widget->width() > 0 && widget->height() > 0;
}

// A point of the widget, from thousandths of its width and height.
QPoint PointIn(const QWidget& widget, int xThousandths, int yThousandths) {
    return {std::clamp(widget.width() * xThousandths / 1000, 0, widget.width() - 1),
            std::clamp(widget.height() * yThousandths / 1000, 0, widget.height() - 1)};
}

// The point in the coordinates of the window that shows the widget (a popup is a window of
// its own), kept inside that window.
QPoint InItsWindow(const QWidget& widget, QPoint local) {
    const QWidget* top = widget.window();
    const QPoint at = widget.mapTo(top, local);
    return {std::clamp(at.x(), 0, std::max(top->width() - 1, 0)),
            std::clamp(at.y(), 0, std::max(top->height() - 1, 0))};
}

QWindow* HandleOf(const QWidget& widget) { return widget.window()->windowHandle(); }

// The window that a person presses on or types into is the active one, as a window manager
// makes it; the offscreen platform does not, and after a popup closed the window would take
// no keys. While a popup is open, the press or key goes to the popup instead.
void Activate(const QWindow& window) {
    if (QApplication::activePopupWidget()) return;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == &window && QApplication::activeWindow() != top)
            QApplication::setActiveWindow(top);
}

// A mouse event as the window system delivers it: at once, and nothing else runs after it.
// (QTest's helpers run the event loop after each event, which would deliver the queued steps
// ahead of the operation that the click starts.) The buttons held and the time stamps are
// QTest's, so that its key helpers see the same state.
void SendMouse(const QPointer<QWindow>& window, QPoint at, Qt::MouseButton button,
               QEvent::Type type) {
    if (!window) return;
    if (type == QEvent::MouseButtonPress) Activate(*window);
    Qt::MouseButtons& held = QTestPrivate::qtestMouseButtons;
    if (type == QEvent::MouseButtonPress) held |= button;
    if (type == QEvent::MouseButtonRelease) held &= ~button;
    ++QTest::lastMouseTimestamp;
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), held,
                        type == QEvent::MouseMove ? Qt::NoButton : button, type, Qt::NoModifier,
                        QTest::lastMouseTimestamp);
}

// A later press at the same place is a new click, not the second of a double click.
void LetTheDoubleClickTimePass() {
    QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
}

void Click(const QWidget& widget, QPoint local, Qt::MouseButton button = Qt::LeftButton) {
    const QPointer<QWindow> handle = HandleOf(widget);
    const QPoint at = InItsWindow(widget, local);
    SendMouse(handle, at, button, QEvent::MouseButtonPress);
    SendMouse(handle, at, button, QEvent::MouseButtonRelease);
    LetTheDoubleClickTimePass();
}

void DoubleClick(const QWidget& widget, QPoint local) {
    const QPointer<QWindow> handle = HandleOf(widget);
    const QPoint at = InItsWindow(widget, local);
    for (int click = 0; click < 2; ++click) {
        SendMouse(handle, at, Qt::LeftButton, QEvent::MouseButtonPress);
        SendMouse(handle, at, Qt::LeftButton, QEvent::MouseButtonRelease);
    }
    LetTheDoubleClickTimePass();
}

// Press, a few moves on the way, release: the pressed widget keeps the mouse all along.
void Drag(QWidget& widget, QPoint from, QPoint by) {
    const QPointer<QWindow> handle = HandleOf(widget);
    if (!handle) return;
    const QPoint start = InItsWindow(widget, from);
    const QSize size = handle->size();
    SendMouse(handle, start, Qt::LeftButton, QEvent::MouseButtonPress);
    QPoint at = start;
    for (int part = 1; part <= 3 && handle; ++part) {
        at = start + by * part / 3;
        at = {std::clamp(at.x(), 0, std::max(size.width() - 1, 0)),
              std::clamp(at.y(), 0, std::max(size.height() - 1, 0))};
        SendMouse(handle, at, Qt::LeftButton, QEvent::MouseMove);
    }
    SendMouse(handle, at, Qt::LeftButton, QEvent::MouseButtonRelease);
    LetTheDoubleClickTimePass();
}

void Wheel(QWidget& widget, QPoint local, int delta) {
    QWidget* top = widget.window();
    const QPoint inTop = widget.mapTo(top, local);
    QWidget* target = top->childAt(inTop);
    if (!target) target = top;
    const QPoint at = target->mapFrom(top, inTop);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

// A key goes where the window system would send it: to the widget that grabs the keyboard,
// an open popup's focus, or the focus widget of the window. Delivered at once, so that what it
// starts runs before anything queued after it.
void Key(QMainWindow& window, const std::string& keys) {
    const QKeySequence sequence =
        QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
    if (sequence.isEmpty()) return;
    if (const QWindow* handle = window.windowHandle()) Activate(*handle);
    QWidget* receiver = QWidget::keyboardGrabber();
    if (!receiver) {
        if (QWidget* popup = QApplication::activePopupWidget())
            receiver = popup->focusWidget() ? popup->focusWidget() : popup;
        else
            receiver = window.focusWidget() ? window.focusWidget() : &window;
    }
    const QKeyCombination combination = sequence[0];
    QTest::keyClick(receiver, combination.key(), combination.keyboardModifiers());
}

// An input method's commit, as a Japanese input method delivers typed text.
void Type(const std::string& word) {
    QObject* focus = QGuiApplication::focusObject();
    if (!focus || word.empty()) return;
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromStdString(word));
    QCoreApplication::sendEvent(focus, &commit);
}

// The entry of the list that the step names: by its text, or by a number; when queued, only
// among the entries in view, since nothing scrolls the list then.
void Row(QMainWindow& window, const Step& step, bool queued) {
    auto* list = qobject_cast<qt::EntryListView*>(Find(window, step.target));
    if (!Reachable(list)) return;
    const QAbstractItemModel* model = list->model();
    const int rows = model ? model->rowCount() : 0;
    if (rows == 0) {
        Click(*list->viewport(), PointIn(*list->viewport(), 500, 100));
        return;
    }
    int row = step.numbers.empty() ? 0 : step.numbers[0] % rows;
    if (!step.word.empty()) {
        const QString text = qt::DisplayFileName(step.word);
        for (int r = 0; r < rows; ++r)
            if (model->index(r, 0).data().toString() == text) row = r;
    }
    if (queued) {
        const QModelIndex first = list->indexAt(QPoint(1, 1));
        const QModelIndex last = list->indexAt(QPoint(1, list->viewport()->height() - 2));
        const int from = first.isValid() ? first.row() : 0;
        const int to = last.isValid() ? last.row() : rows - 1;
        row = from + row % std::max(to - from + 1, 1);
    } else {
        static_cast<QAbstractItemView*>(list)->scrollTo(model->index(row, 0));
    }
    const QRect rect = list->visualRect(model->index(row, 0)).intersected(list->viewport()->rect());
    if (rect.isEmpty()) return;
    const bool twice = step.numbers.size() > 1 && step.numbers[1] == 1;
    if (twice)
        DoubleClick(*list->viewport(), rect.center());
    else
        Click(*list->viewport(), rect.center());
}

// The menus that lead to the action, from the outermost down: each item belongs to the menu
// that made it, and each sub-menu to the menu above it. Empty when no menu shows the item (a
// hidden item is taken out of its menu).
std::vector<QMenu*> MenusOf(QAction& action) {
    std::vector<QMenu*> chain;
    QMenu* holder = qobject_cast<QMenu*>(action.parent());
    if (!holder || !holder->actions().contains(&action)) return chain;
    for (; holder; holder = qobject_cast<QMenu*>(holder->parentWidget()))
        chain.insert(chain.begin(), holder);
    return chain;
}

void CloseOpenPopups(const Window& window) {
    for (int i = 0; i < 4 && window && QApplication::activePopupWidget(); ++i) Key(*window, "Esc");
}

// The item chosen as a person does: its menu opened from the menu bar (the context menu by a
// right click on the text view), a click on each sub-menu on the way, then on the item.
void Menu(const Window& window, const std::string& name) {
    QAction* action = window->findChild<QAction*>(QString::fromStdString(name));
    if (!action) return;
    const std::vector<QMenu*> chain = MenusOf(*action);
    if (chain.empty()) return;  // hidden: taken out of its menu
    QMenuBar* bar = window->menuBar();
    CloseOpenPopups(window);
    if (!window) return;
    if (bar->actions().contains(chain.front()->menuAction())) {
        const QRect title = bar->actionGeometry(chain.front()->menuAction());
        if (title.isEmpty()) return;
        Click(*bar, title.center());
    } else if (QWidget* view = window->findChild<QWidget*>(QStringLiteral("RichEdit1"))) {
        // The context menu opens on the right button's release over the view.
        if (!Reachable(view)) return;
        QWidget* viewport = view->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
        Click(viewport ? *viewport : *view, PointIn(viewport ? *viewport : *view, 500, 500),
              Qt::RightButton);
    }
    for (std::size_t i = 0; i < chain.size() && window; ++i) {
        QMenu* menu = chain[i];
        if (!menu->isVisible()) break;
        QAction* next = i + 1 < chain.size() ? chain[i + 1]->menuAction() : action;
        const QRect place = menu->actionGeometry(next);
        if (place.isEmpty()) break;
        Click(*menu, place.center());
    }
    // A disabled item leaves its menu open; a person closes it.
    CloseOpenPopups(window);
}

void Button(const Window& window, const std::string& target) {
    const std::size_t colon = target.rfind(':');
    if (colon == std::string::npos) return;
    QWidget* owner = Find(*window, target.substr(0, colon));
    if (!owner) return;
    const QList<QAbstractButton*> buttons = owner->findChildren<QAbstractButton*>();
    const int index = std::atoi(target.c_str() + colon + 1);
    if (index < 0 || index >= buttons.size()) return;
    QAbstractButton* button = buttons[index];
    if (Reachable(button)) Click(*button, button->rect().center());
}

// Replaces the search box's text as a person does (a click in it, Home, Shift+End, the typed
// word or Delete), then clicks the search button.
void Search(const Window& window, const Step& step) {
    auto* box = qobject_cast<QComboBox*>(Find(*window, step.target));
    if (!Reachable(box) || !box->lineEdit()) return;
    QLineEdit* edit = box->lineEdit();
    Click(*edit, edit->rect().center());
    for (const char* key : {"Home", "Shift+End"})
        if (window) Key(*window, key);
    if (!window) return;
    if (step.word.empty())
        Key(*window, "Del");
    else
        Type(step.word);
    if (!window) return;
    auto* button = window->findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
    if (Reachable(button)) Click(*button, button->rect().center());
}

int Number(const Step& step, std::size_t i) {
    return i < step.numbers.size() ? step.numbers[i] : 0;
}

}  // namespace

void Perform(const Window& window, const Step& step, bool queued) {
    if (!window) return;
    QWidget* widget = step.target.empty() ? nullptr : Find(*window, step.target);
    switch (step.verb) {
        case Verb::Key:
            Key(*window, step.target);
            return;
        case Verb::Type:
            Type(step.word);
            return;
        case Verb::Click: {
            if (!Reachable(widget)) return;
            const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
            Click(*widget, PointIn(*widget, Number(step, 1), Number(step, 2)),
                  buttons[std::clamp(Number(step, 0), 0, 2)]);
            return;
        }
        case Verb::DoubleClick:
            if (Reachable(widget))
                DoubleClick(*widget, PointIn(*widget, Number(step, 0), Number(step, 1)));
            return;
        case Verb::Drag:
            if (Reachable(widget))
                Drag(*widget, PointIn(*widget, Number(step, 0), Number(step, 1)),
                     QPoint(Number(step, 2), Number(step, 3)));
            return;
        case Verb::Wheel:
            if (Reachable(widget))
                Wheel(*widget, PointIn(*widget, Number(step, 0), Number(step, 1)), Number(step, 2));
            return;
        case Verb::Row:
            Row(*window, step, queued);
            return;
        case Verb::Menu:
            Menu(window, step.target);
            return;
        case Verb::Button:
            Button(window, step.target);
            return;
        case Verb::Search:
            Search(window, step);
            return;
        case Verb::Resize:
            window->resize(std::max(Number(step, 0), 1), std::max(Number(step, 1), 1));
            return;
        case Verb::Close:
            window->close();
            return;
        case Verb::Wait:
            // The session lets the loop run idle; a queued wait is nothing.
            return;
        case Verb::Write:
            // The session writes the file itself: it keeps the folder's record.
            return;
    }
}

}  // namespace velmora::monkey
