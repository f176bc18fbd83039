/*
 * Puts desktop services behind the program's platform interfaces: the wait cursor, modal message
 * boxes, clipboard text and the launching of other programs. Text arrives as UTF-8 and is
 * converted to QString, while file paths go through DecodeFileName instead.
 */
#include "platform/qt/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/qt/file_names.h"

namespace velmora::qt {

// Qt keeps override cursors on a stack. The early return stops a repeated hourglass from being
// pushed twice, and leaving the hourglass empties the whole stack, including overrides set
// elsewhere.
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

void QtMessageBox::Show(bool error, const std::string& caption, const std::string& text) {
    QString body = QString::fromUtf8(text);
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A hidden window (the start, before the window is shown) would hide its box too.
    QWidget* parent = parent_ && parent_->isVisible() ? parent_.data() : nullptr;
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, QString::fromUtf8(caption),
                    body, QMessageBox::Ok, parent);
    // Paths and file texts are shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    // Blocks until the box is closed, yet timers and queued calls still run in its nested event
    // loop.
    box.exec();
}

void QtClipboard::SetText(const std::string& utf8) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8));
}

void QtShell::OpenWithAssociatedApplication(const std::string& path) {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(DecodeFileName(path)));
}

// Starts the first of these programs found on the search path, in this order; if none is
// installed, nothing happens.
void QtShell::StartCalculator() {
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (program.isEmpty()) continue;
        QProcess::startDetached(program, {});
        return;
    }
}

}  // namespace velmora::qt
