#include "platform/qt/application/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include "platform/qt/window/file_names.h"
#include "platform/qt/clipboard/lazy_text_mime_data.h"
#include "platform/qt/application/text_input_box.h"
#if defined(VELMORA_HAVE_XCB)
#include "platform/qt/clipboard/x11_clipboard.h"
#endif

#if defined(_WIN32)
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>
#undef MessageBox
#endif

namespace velmora::qt {

#if !defined(VELMORA_HAVE_XCB)
// Off X11 the toolkit serves every paste.
class X11Clipboard {};
#endif

QUrl FileUrlOfBytes(const std::string& path) {
    // A URL made from a QString would carry the characters that the name decodes to, and a
    // byte that does not decode would be lost on the way.
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"),
                             QUrl::StrictMode);
}

void QtScreen::SetCursor(int cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    if (cursor == platform::crHourGlass) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
}

void QtMessageBox::ShowError(const std::string& caption, const std::string& text) {
    Show(true, caption, text);
}

void QtMessageBox::ShowMessage(const std::string& caption, const std::string& text) {
    Show(false, caption, text);
}

QWidget* QtMessageBox::Owner() const {
    // A hidden window (the start, before the window is shown) would hide its box too.
    return parent_ && parent_->isVisible() ? parent_.data() : nullptr;
}

std::optional<std::string> QtMessageBox::AskText(
    const std::string& caption, const std::string& prompt,
    const std::function<std::string(const std::string&)>& refusal) {
    return AskInTextBox(Owner(), caption, prompt, refusal);
}

void QtMessageBox::Show(bool error, const std::string& caption, const std::string& text) {
    QString body = DisplayMessage(text);
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, QString::fromUtf8(caption),
                    body, QMessageBox::Ok, Owner());
    // Paths and file texts are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QtClipboard::QtClipboard() {
#if defined(VELMORA_HAVE_XCB)
    x11_ = X11Clipboard::ForThisDisplay();
#endif
}

QtClipboard::~QtClipboard() = default;

void QtClipboard::SetText(std::shared_ptr<const platform::TextSource> text) {
    // The clipboard takes the data over and deletes it when it is replaced or another program
    // takes the clipboard.
    QGuiApplication::clipboard()->setMimeData(LazyTextMimeData::Holding(std::move(text)),
                                              QClipboard::Clipboard);
}

void QtClipboard::OfferSelection(
    std::function<std::shared_ptr<const platform::TextSource>()> selection) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) return;
    clipboard->setMimeData(new LazyTextMimeData(std::move(selection)), QClipboard::Selection);
}

#if defined(_WIN32)

void QtShell::OpenWithAssociatedApplication(const std::string& path) {
    if (path.empty()) return;
    if (launcher_) {
        launcher_(QUrl::fromLocalFile(DecodeFileName(path)));
        return;
    }
    const HWND owner = parent_ ? reinterpret_cast<HWND>(parent_->winId()) : nullptr;
    ShellExecuteW(owner, L"open", wide::PathOf(path).c_str(), nullptr, nullptr, SW_SHOW);
}

void QtShell::StartProgram(const std::string& program) { WinExec(program.c_str(), SW_SHOW); }

#else

void QtShell::OpenWithAssociatedApplication(const std::string& path) {
    if (path.empty()) return;
    const QUrl url = FileUrlOfBytes(path);
    if (launcher_)
        launcher_(url);
    else
        QDesktopServices::openUrl(url);
}

void QtShell::StartProgram(const std::string& program) {
    QProcess::startDetached(DecodeFileName(program), {});
}

#endif

}  // namespace velmora::qt
