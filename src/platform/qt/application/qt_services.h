#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>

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
    std::optional<std::string> AskText(
        const std::string& caption, const std::string& prompt,
        const std::function<std::string(const std::string&)>& refusal) override;

  private:
    // The window that owns the boxes, while it is shown.
    QWidget* Owner() const;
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
    // What hands a file's URL to the desktop, which opens it in its associated application.
    using Launcher = std::function<void(const QUrl&)>;

    // The window that owns what ShellExecute opens (Windows).
    void SetParentWindow(QWidget* window) { parent_ = window; }
    // On POSIX the path goes to the launcher as a file URL that percent-encodes its bytes, so
    // a name that is not valid in the locale's encoding keeps them.
    void OpenWithAssociatedApplication(const std::string& path) override;
    void StartProgram(const std::string& program) override;
    // Stands in for the desktop's launcher (QDesktopServices::openUrl).
    void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

  private:
    QPointer<QWidget> parent_;
    Launcher launcher_;
};

// The file URL of an absolute POSIX path: "file://" and the path's bytes, each byte that is not
// unreserved or "/" percent-encoded.
QUrl FileUrlOfBytes(const std::string& path);

}  // namespace velmora::qt
