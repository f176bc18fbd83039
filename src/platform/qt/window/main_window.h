#pragma once

#include <QMainWindow>
#include <QMenu>
#include <optional>

#include "app/form1.h"
#include "platform/qt/application/handler_guard.h"
#include "platform/qt/window/panel_widget.h"
#include "platform/window.h"

namespace velmora::qt {

class InfoBarWidget;
class TextView;

// Form1 on screen: every component of TForm1 as a widget at its design place, the main menu,
// the viewer's context menu, and the caption. The form outlives the window: each widget
// detaches from its component when it goes.
class MainWindow final : public QMainWindow, public platform::WindowPeer {
  public:
    MainWindow(TForm1& form, const HandlerGuard& guard);
    ~MainWindow() override;

    void CaptionChanged() override;

    // Centres the window on its screen and shows it.
    void ShowCentred();

    // The smallest outer size to which the user can drag the window's frame. Until the window
    // manager has told the frame's extents, the design's frame, caption and menu bar stand in
    // below the client area.
    void SetMinimumTrackSize(int outerWidth, int outerHeight);

    TextView& View() const { return *view_; }
    InfoBarWidget& InfoBar() const { return *infoBar_; }
    QMenu& PopupMenu() const { return *popupMenu_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    class ClientArea;

    void BuildLeftPane();
    void BuildRightPane();
    void SetTabOrder();
    // Asks the form for the window's size limits and applies them, again whenever the frame's
    // extents have changed since.
    void UpdateSizeLimits();

    TForm1& form_;
    const HandlerGuard guard_;
    ClientArea* client_ = nullptr;
    TextView* view_ = nullptr;
    InfoBarWidget* infoBar_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    QList<QWidget*> tabOrder_;
    std::optional<QSize> limitsFrame_;
};

}  // namespace velmora::qt
