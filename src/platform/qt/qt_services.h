#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/shell.h"

namespace velmora::qt {

class X11Clipboard;

// Screen.Cursor: the hourglass is an override cursor over every window of the program.
class QtScreen final : public platform::Screen {
  public:
    void SetCursor(int cursor) override;
    int Cursor() const override { return cursor_; }

  private:
    int cursor_ = platform::crDefault;
};

// Modal boxes with one OK button, over the main window while it is shown.
class QtMessageBox final : public platform::MessageBox {
  public:
    void SetParentWindow(QWidget* window) { parent_ = window; }
    void ShowError(const std::string& caption, const std::string& text) override;
    void ShowMessage(const std::string& caption, const std::string& text) override;

  private:
    void Show(bool error, const std::string& caption, const std::string& text);
    QPointer<QWidget> parent_;
};

// The system clipboard, and the primary selection where the system has one.
// On X11 another program's paste is served a chunk at a time (X11Clipboard).
class QtClipboard final : public platform::Clipboard {
  public:
    QtClipboard();
    ~QtClipboard() override;
    void SetText(std::shared_ptr<const platform::TextSource> text) override;
    void OfferSelection(std::function<std::shared_ptr<const platform::TextSource>()> selection) override;

  private:
    // Null off X11.
    std::unique_ptr<X11Clipboard> x11_;
};

// Opening with the associated application: the desktop's choice (xdg-open) through
// QDesktopServices, ShellExecute on Windows. Programs start detached and without a shell.
class QtShell final : public platform::Shell {
  public:
    // The window that owns what ShellExecute opens (Windows).
    void SetParentWindow(QWidget* window) { parent_ = window; }
    void OpenWithAssociatedApplication(const std::string& path) override;
    void StartProgram(const std::string& program) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace velmora::qt
