/*
 * Builds the window's widgets over the form's controls and links the two. A resize of the client
 * area goes to the form, and bounds set on the controls reach the widgets through ControlGeometry;
 * user actions go to the form's objects through the guard. The constructor's order counts: both
 * panes fill tabOrder_ before SetTabOrder chains it, and view_ must exist before its menu signal
 * is connected. The form is only referenced and must outlive the window.
 */
#include "platform/qt/window/main_window.h"

#include "platform/qt/window/window_icon.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>

#include "platform/qt/lists/combo_bindings.h"
#include "platform/qt/window/control_geometry.h"
#include "platform/qt/window/drop_target.h"
#include "platform/qt/lists/entry_list_view.h"
#include "platform/qt/window/file_names.h"
#include "platform/qt/window/info_bar_widget.h"
#include "platform/qt/lists/list_models.h"
#include "platform/qt/menus/menu_bindings.h"
#include "platform/qt/view/text_view.h"
#include "platform/qt/window/window_placement.h"

namespace velmora::qt {
namespace {

// The design: outer size 520 x 390 with a client area of 512 x 344 below the menu bar.
constexpr QSize kDesignOuterSize(520, 390);
// The difference of 8 x 46 is the design's frame, title bar and menu bar; it serves as an estimate
// while the real frame is unknown.
constexpr QSize kDesignClientSize(512, 344);

// "ＭＳ Ｐゴシック" at 9 points, that is 12 pixels at the design's 96 dots per inch.
QFont WindowFont() {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    // A size in pixels does not change with the screen's dots per inch, so the text keeps its
    // proportion to the design, which counts in pixels.
    font.setPixelSize(12);
    return font;
}

void UseButtonFace(QWidget& widget) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    widget.setPalette(colours);
}

}  // namespace

// The window's client area: it reports its size to the form, whose panes dock to it.
class MainWindow::ClientArea final : public QWidget {
  public:
    ClientArea(MainWindow& window) : QWidget(&window), window_(window) {}

  protected:
    void resizeEvent(QResizeEvent* event) override {
        const QSize size = event->size();
        window_.guard_([&] { window_.form_.Form1.SetClientSize(size.width(), size.height()); });
    }

  private:
    MainWindow& window_;
};

MainWindow::MainWindow(TForm1& form, const HandlerGuard& guard) : form_(form), guard_(guard) {
    setFont(WindowFont());
    setWindowIcon(WindowIcon());
    client_ = new ClientArea(*this);
    setCentralWidget(client_);
    BuildLeftPane();
    BuildRightPane();
    SetTabOrder();
    BuildMainMenu(*menuBar(), *this, form_.MainMenu1, guard_);
    popupMenu_ = BuildPopupMenu(*this, form_.PopupMenu1, guard_);
    // popup() returns at once instead of waiting for a choice; popupMenu_ as the receiver ends the
    // connection when the menu is destroyed.
    connect(view_, &TextView::contextMenuRequestedAt, popupMenu_,
            [this](QPoint at) { popupMenu_->popup(at); });

    CaptionChanged();
    form_.Form1.SetPeer(this);
    // Escape that no drop-down, menu or box took.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this,
            [this] { guard_([&] { form_.Form1.UserEscape(); }); });
    new DropTarget(*this, [this](const std::vector<platform::DroppedItem>& items) {
        guard_([&] { form_.Form1.UserDrop(items); });
    });
    // The menu bar lies inside Qt's window size: with a menu bar 22 high the window becomes 512 x
    // 366, which leaves the client area its 512 x 344.
    resize(kDesignClientSize.width(), kDesignClientSize.height() + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow() { form_.Form1.SetPeer(nullptr); }

void MainWindow::BuildLeftPane() {
    // The lambdas below copy this guard and a pointer to their list, so they do not reach through
    // the window.
    const HandlerGuard guard = guard_;
    auto* panel1 = new PanelWidget(form_.Panel1, guard, client_);

    auto* drives = new QComboBox(panel1);
    UseButtonFace(*drives);
    // Owned by the widget it places, so no pointer is kept here; the same holds for each
    // ControlGeometry below.
    new ControlGeometry(form_.DriveComboBox1, *drives);
    new DriveComboBinding(form_.DriveComboBox1, *drives, guard);

    auto* folders = new EntryListView(panel1);
    // Screen readers name each list by what it holds.
    folders->setAccessibleName(QStringLiteral("フォルダー一覧"));
    auto* folderModel = new DirectoryListModel(form_.DirectoryListBox1, folders);
    folders->setModel(folderModel);
    new ControlGeometry(form_.DirectoryListBox1, *folders);
    connect(folderModel, &DirectoryListModel::itemIndexChanged, folders,
            &EntryListView::ShowItemIndex);
    connect(folderModel, &DirectoryListModel::entriesUpdating, folders,
            &EntryListView::HoldScrollPosition);
    connect(folderModel, &DirectoryListModel::entriesUpdated, folders,
            &EntryListView::ShowUpdatedEntries);
    connect(folders, &EntryListView::userSelected, folders,
            [guard, list = &form_.DirectoryListBox1](int row) {
                guard([&] { list->UserSelect(row); });
            });
    connect(folders, &EntryListView::userDoubleClicked, folders,
            [guard, list = &form_.DirectoryListBox1](int row) {
                guard([&] { list->UserDoubleClick(row); });
            });
    connect(folders, &EntryListView::userEntered, folders,
            [guard, list = &form_.DirectoryListBox1](int row) {
                guard([&] { list->UserEnter(row); });
            });
    // The signal brings only later changes, so the index the list has now is shown by hand.
    folders->ShowItemIndex(form_.DirectoryListBox1.ItemIndex());

    auto* files = new EntryListView(panel1);
    files->setAccessibleName(QStringLiteral("ファイル一覧"));
    auto* fileModel = new FileListModel(form_.FileListBox1, files);
    files->setModel(fileModel);
    new ControlGeometry(form_.FileListBox1, *files);
    connect(fileModel, &FileListModel::itemIndexChanged, files, &EntryListView::ShowItemIndex);
    connect(fileModel, &FileListModel::entriesUpdating, files, &EntryListView::HoldScrollPosition);
    connect(fileModel, &FileListModel::entriesUpdated, files, &EntryListView::ShowUpdatedEntries);
    connect(fileModel, &FileListModel::noteChanged, files, &EntryListView::SetNote);
    connect(
        files, &EntryListView::userSelected, files,
        [guard, list = &form_.FileListBox1](int row) { guard([&] { list->UserSelect(row); }); });
    files->ShowItemIndex(form_.FileListBox1.ItemIndex());

    auto* panel6 = new PanelWidget(form_.Panel6, guard, panel1);
    panel6->setCursor(Qt::SplitVCursor);
    auto* filters = new QComboBox(panel6);
    UseButtonFace(*filters);
    // The splitter cursor is the bar's own, not that of the controls it carries.
    filters->setCursor(Qt::ArrowCursor);
    new ControlGeometry(form_.FilterComboBox1, *filters);
    new FilterComboBinding(form_.FilterComboBox1, *filters, guard);

    auto* navigation = new EntryListView(panel1);
    navigation->setAccessibleName(QStringLiteral("見出しと検索結果"));
    auto* navigationModel = new NavigationListModel(form_.ListBox1, navigation);
    navigation->setModel(navigationModel);
    new ControlGeometry(form_.ListBox1, *navigation);
    connect(navigationModel, &NavigationListModel::itemIndexChanged, navigation,
            &EntryListView::ShowItemIndex);
    connect(navigationModel, &NavigationListModel::noteChanged, navigation,
            &EntryListView::SetNote);
    connect(navigation, &EntryListView::userSelected, navigation,
            [guard, list = &form_.ListBox1](int row) { guard([&] { list->UserSelect(row); }); });

    auto* panel7 = new PanelWidget(form_.Panel7, guard, panel1);
    panel7->setCursor(Qt::SplitVCursor);
    auto* searchBox = new QComboBox(panel7);
    // Must come first: lineEdit() below returns null for a combo box that is not editable.
    searchBox->setEditable(true);
    // What is typed is never added to the drop-down by Qt: the history is the logic's.
    searchBox->setInsertPolicy(QComboBox::NoInsert);
    searchBox->setMaxVisibleItems(5);
    searchBox->setCursor(Qt::ArrowCursor);
    searchBox->setAccessibleName(QStringLiteral("検索する文字列"));
    searchBox->lineEdit()->setAccessibleName(QStringLiteral("検索する文字列"));
    new ControlGeometry(form_.ComboBox1, *searchBox);
    new SearchBoxBinding(form_.ComboBox1, *searchBox, guard);

    auto* panel4 = new PanelWidget(form_.Panel4, guard, panel7);
    // A child widget takes its parent's cursor unless it has one, so without this the panel would
    // show panel7's splitter cursor.
    panel4->setCursor(Qt::ArrowCursor);
    auto* searchButton = new QPushButton(QString::fromUtf8(form_.BitBtn1.Caption()), panel4);
    new ControlGeometry(form_.BitBtn1, *searchButton);
    // The click is received in the search box's name, so that screen readers tell the button as
    // the one that acts on the box (Qt relates a button to the receivers of its click).
    connect(searchButton, &QPushButton::clicked, searchBox,
            [guard, button = &form_.BitBtn1] { guard([&] { button->Click(); }); });

    // This assignment replaces the list, and BuildRightPane appends to it, so the left pane must
    // be built first.
    tabOrder_ = {drives, folders, files, filters, navigation, searchBox, searchButton};
}

void MainWindow::BuildRightPane() {
    auto* panel3 = new PanelWidget(form_.Panel3, guard_, client_);
    panel3->setCursor(Qt::SplitHCursor);

    auto* panel2 = new PanelWidget(form_.Panel2, guard_, client_);

    infoBar_ = new InfoBarWidget(form_.InfoBar1, guard_, panel2);
    tabOrder_.append(&infoBar_->ActionButton());
    tabOrder_.append(&infoBar_->CloseButton());

    view_ = new TextView(form_.RichEdit1, panel2);
    // The view runs the viewer's OnMouseUp through this invoker, so that handler is guarded like
    // the others.
    view_->SetHandlerInvoker(guard_.AsFunction());
    new ControlGeometry(form_.RichEdit1, *view_);
    tabOrder_.append(view_);
}

void MainWindow::SetTabOrder() {
    // Linked pair by pair from the front, as each call puts the second widget after the first: 10
    // widgets make 9 calls, and an empty list none.
    for (int i = 0; i + 1 < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i], tabOrder_[i + 1]);
}

// A caption may hold a file name whose bytes are not UTF-8, so it is decoded as one.
void MainWindow::CaptionChanged() { setWindowTitle(DisplayFileName(form_.Form1.Caption())); }

void MainWindow::ShowCentred() {
    // Before the window is first shown Qt does not know the frame that the window manager adds;
    // the design's frame stands in for it.
    QSize outer = frameGeometry().size();
    // Equal sizes mean the frame is still unknown. The menu bar is part of size() already, so it
    // is taken out of the estimate: with one 22 high, 8 x 24 is added.
    if (outer == size()) {
        outer += QSize(kDesignOuterSize.width() - kDesignClientSize.width(),
                       kDesignOuterSize.height() - kDesignClientSize.height() -
                           menuBar()->sizeHint().height());
    }
    if (const QScreen* display = screen()) {
        const QRect area = display->geometry();
        move(area.topLeft() + CentredOrigin(area.size(), outer));
    }
    show();
}

// Turns a limit on the outer size into Qt's minimum size, which leaves out the frame but includes
// the menu bar.
void MainWindow::SetMinimumTrackSize(int outerWidth, int outerHeight) {
    const QSize frame = frameGeometry().size() - size();
    if (frame.isNull()) {
        const int designNonClientHeight = kDesignOuterSize.height() - kDesignClientSize.height();
        // An outer height of 300 gives 300 - 46 = 254 for the client area, and 276 with a menu bar
        // 22 high; max() keeps a small limit from going negative.
        setMinimumSize(std::max(outerWidth, 0), std::max(outerHeight - designNonClientHeight, 0) +
                                                    menuBar()->sizeHint().height());
    } else {
        // With a real frame of 10 x 35, an outer 300 x 300 gives 290 x 265; the menu bar is not
        // added, since the frame measured here does not contain it.
        setMinimumSize(std::max(outerWidth - frame.width(), 0),
                       std::max(outerHeight - frame.height(), 0));
    }
}

void MainWindow::UpdateSizeLimits() {
    const QSize frame = frameGeometry().size() - size();
    // moveEvent comes often while the window is dragged; the form is asked again only when the
    // frame has changed.
    if (limitsFrame_ == frame) return;
    limitsFrame_ = frame;
    platform::MinMaxInfo limits;
    guard_([&] { limits = form_.Form1.GetMinMaxInfo(); });
    SetMinimumTrackSize(limits.ptMinTrackSize.x, limits.ptMinTrackSize.y);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    UpdateSizeLimits();
}

// The window manager tells the frame's extents when it places the frame around the window.
void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // ShowCentred moves the window before it is shown, when the frame may be unknown; showEvent
    // sets the limits then.
    if (isVisible()) UpdateSizeLimits();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // FormClose runs before the window goes, and its outcome is not asked for: the close is
    // accepted either way.
    guard_([this] { form_.FormClose(); });
    event->accept();
}

}  // namespace velmora::qt
