/*
 * Compares the form's state with what the Qt window displays and with the test folder, and
 * describes each mismatch as a line of text. BrokenRules joins the results of the separate rule
 * functions, so one call can report several broken rules and an empty string means that none was
 * found. The checks read the form, the window and the folder; the one thing they change is the
 * caller's startCaptionStands, which has to be the same variable from one check to the next.
 */
#include "qt/monkey/invariants.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMainWindow>
#include <algorithm>

#include "browser/archive_folder.h"
#include "browser/folder_reading.h"
#include "browser/path_rules.h"
#include "platform/qt/lists/entry_list_view.h"
#include "platform/qt/window/file_names.h"
#include "qt/monkey/test_folder.h"

namespace velmora::monkey {
namespace {

// Faults are gathered in `broken` rather than returned at once, so a wrong title, a file outside
// the folder and a wrong caption can all appear in one result.
std::string CaptionRule(const TForm1& form, const QMainWindow& window, const TestFolder& folder,
                        bool& startCaptionStands) {
    const std::string caption = form.Form1.Caption();
    std::string broken;
    if (window.windowTitle() != qt::DisplayFileName(caption))
        broken +=
            "the window's title is not the form's caption: " + window.windowTitle().toStdString() +
            "\n";
    const std::string& shown = form.ShownFile();
    if (!shown.empty() && !folder.Holds(shown))
        broken += "the window shows a file outside the test folder: " + shown + "\n";
    const std::string tail = " - " + form.VersionTitle;
    // The path the program was started with, a file's or a folder's, stands as it was given
    // until the window shows another file or another caption.
    if (startCaptionStands) {
        // An archive is a folder too.
        const bool startsInFolder = KindOfPath(form.StartPath) == PathKind::Folder;
        // Runs only while the flag is still true, so once it turns false it stays false. On the
        // check where it turns false, control falls through and the caption is already held to the
        // ordinary rule below.
        startCaptionStands = !form.StartPath.empty() && caption == form.StartPath + tail &&
                             shown == (startsInFolder ? std::string() : form.StartPath);
        if (startCaptionStands) return broken;
    }
    // A file in one of the folder's archives is named by its path through the archive.
    const std::string expected =
        shown.empty() ? form.VersionTitle
        : FindPathInArchive(shown)
            ? shown + tail
            : std::string(paths::CutName(paths::LastComponent(shown), 255)) + tail;
    if (caption != expected)
        broken += "the caption is \"" + caption + "\" while the window shows " +
                  (shown.empty() ? std::string("no file") : shown) + "\n";
    return broken;
}

// Both bytes of the pair must lie inside the text, so a negative p or one at the last byte gives
// false; callers may therefore pass p - 2 without checking it first.
bool LineBreakAt(std::string_view text, std::int64_t p) {
    return p >= 0 && p + 1 < static_cast<std::int64_t>(text.size()) &&
           text[static_cast<std::size_t>(p)] == '\r' &&
           text[static_cast<std::size_t>(p) + 1] == '\n';
}

std::string ListRule(const TForm1& form, const QMainWindow& window) {
    std::string broken;
    const std::size_t count = form.ListBox1.Count();
    const auto* list = window.findChild<qt::EntryListView*>(QStringLiteral("ListBox1"));
    if (list && list->model() && static_cast<std::size_t>(list->model()->rowCount()) != count)
        broken += "the navigation list shows " + std::to_string(list->model()->rowCount()) +
                  " entries, the form has " + std::to_string(count) + "\n";
    const std::string_view text = form.RichEdit1.Document().Bytes();
    const auto length = static_cast<std::int64_t>(text.size());
    // The list may hold more entries than PositionTable has places, so the walk stops at whichever
    // ends first.
    for (std::size_t i = 0; i < count && i < PositionTableCapacity; ++i) {
        const std::int64_t p = form.PositionTable[i];
        bool inStep = p >= 0 && p < length;
        // In "A\r\nB" a first heading may stand at 0, or at 3 because the break is at 3 - 2 = 1; a
        // later heading for the line "B" must stand at 1, on the break itself.
        if (inStep && form.ListMode == lmHeadings)
            inStep = i == 0 ? p == 0 || LineBreakAt(text, p - 2) : LineBreakAt(text, p);
        if (!inStep) {
            broken += "entry " + std::to_string(i) + " of " + std::to_string(count) +
                      " (list mode " + std::to_string(form.ListMode) + ") stands at " +
                      std::to_string(p) + ", the text has " + std::to_string(length) + " bytes\n";
            // One bad position is enough: the entries after it are not examined.
            break;
        }
    }
    return broken;
}

// Paths are compared as exact strings, and the first one not found ends the check.
std::string LauncherRule(const TestFolder& folder, const std::vector<std::string>& opened) {
    const std::vector<std::string> files = folder.Files();
    for (const std::string& path : opened)
        if (std::find(files.begin(), files.end(), path) == files.end())
            return "the launcher was given a path that is no file of the folder: " + path + "\n";
    return {};
}

}  // namespace

std::string CursorRule(TForm1& form) {
    std::string broken;
    if (const int cursor = form.Services().screen.Cursor(); cursor != platform::crDefault)
        broken += "the cursor is left busy (Screen.Cursor " + std::to_string(cursor) + ")\n";
    if (QApplication::overrideCursor()) broken += "the toolkit's override cursor is left set\n";
    return broken;
}

std::string BrokenRules(TForm1& form, const QMainWindow& window, const TestFolder& folder,
                        const std::vector<std::string>& opened, bool& startCaptionStands) {
    return CursorRule(form) + CaptionRule(form, window, folder, startCaptionStands) +
           ListRule(form, window) + LauncherRule(folder, opened);
}

}  // namespace velmora::monkey
