#include <optional>
#include <utility>

#include "app/form1.h"
#include "browser/folder_reading.h"
#include "browser/path_rules.h"

namespace velmora {
namespace {

bool IsFolder(const std::string& path) { return KindOfPath(path) == PathKind::Folder; }

}  // namespace

void TForm1::FormDropFiles(const std::vector<platform::DroppedItem>& items) {
    // The first item says what to show, as most viewers take it; a web address is left alone.
    if (items.empty() || !items.front().localPath) return;
    const std::string path = paths::MakeAbsolute(*items.front().localPath, CurrentDirectory());
    if (IsFolder(path)) {
        AbortRepairs();
        BrowseTo(path);
        NoSelectedFile();
        return;
    }
    // Read before anything changes: entering the file's folder puts the viewer into the
    // no-file state, and a file that does not open must leave the window as it was.
    std::optional<LoadedFile> file = ReadFileToShow(path);
    if (!file) return;
    AbortRepairs();
    // As a click on the file in its folder's list; a file that the list's type filter hides
    // is shown all the same, with nothing selected.
    BrowseTo(paths::FolderPart(path));
    SelectShownFile(path);
    ShowReadFile(path, std::move(*file));
    // Nothing the user chose holds the keys after a drop: the viewer takes them, so that
    // PageDown scrolls the file at once.
    RichEdit1.SetFocus();
}

}  // namespace velmora
