#include <optional>
#include <utility>

#include "app/form1.h"
#include "browser/archive_folder.h"
#include "browser/path_rules.h"
#include "platform/failure.h"
#include "platform/screen.h"
#include "viewer/no_file_text.h"

namespace velmora {

void TForm1::FileListBox1Click() {
    AbortRepairs();
    const std::string fileName = FileListBox1.FileName();
    if (!fileName.empty()) ShowFile(fileName);
}

void TForm1::ShowFile(const std::string& fileName) {
    if (std::optional<LoadedFile> file = ReadFileToShow(fileName))
        ShowReadFile(fileName, std::move(*file));
}

std::optional<LoadedFile> TForm1::ReadFileToShow(const std::string& fileName) {
    try {
        const platform::BusyCursor busy(&services_.screen);
        return ReadDocument(fileName);
    } catch (const Failure& failure) {
        // The document, the caption and the list stay as they were, while the file list may
        // show the new entry selected: without a word that would look like the file's own
        // content.
        if (!services_.app.Terminating())
            services_.messageBox.ShowError(VersionTitle, ReportText(failure));
        return std::nullopt;
    }
}

void TForm1::ShowReadFile(const std::string& fileName, LoadedFile file) {
    TakeDocument(fileName, std::move(file));
    try {
        // A file in an archive is named by the archive's path and its own path inside it.
        const bool inArchive = FindPathInArchive(fileName).has_value();
        Form1.SetCaption((inArchive
                              ? fileName
                              : std::string(paths::CutName(paths::LastComponent(fileName), 255))) +
                         " - " + VersionTitle);
        SuggestRepair();
        SetList1();
    } catch (const Failure&) {
        // The new document is shown; what the caption or the list could not take is dropped.
    }
}

LoadedFile TForm1::ReadDocument(const std::string& path) {
    const LoadProgress lookForExit = [this, &path](std::uint64_t, std::uint64_t) {
        if (services_.app.LookForExit()) throw Failure(CannotOpenFileMessage(path));
    };
    if (const std::optional<ArchivePath> place = FindPathInArchive(path))
        return ReadArchiveText(*place, lookForExit);
    return RichEdit1.ReadFile(path, lookForExit);
}

void TForm1::TakeDocument(const std::string& path, LoadedFile file) {
    const std::uint64_t size = file.size;
    RichEdit1.TakeFile(std::move(file));
    SetShownFile(path);
    onDisk_ = {StatusOf(path), size, RichEdit1.Revision()};
}

void TForm1::LoadDocument(const std::string& path) { TakeDocument(path, ReadDocument(path)); }

void TForm1::SetShownFile(std::string path) {
    shownFile_ = std::move(path);
    UTF2->SetEnabled(!shownFile_.empty());
    GoToLine1->SetEnabled(!shownFile_.empty());
    // Screen readers call the viewer by what it shows; the no-file state is the only other way
    // in here.
    RichEdit1.SetSpokenName(shownFile_.empty() ? "ファイルは選択されていません"
                                               : std::string(paths::LastComponent(shownFile_)));
    Reload1->SetEnabled(!shownFile_.empty());
    barTellsOfDisk_ = false;
    toldOf_.reset();
    services_.watcher.WatchFile(shownFile_);
}

void TForm1::NoSelectedFile() {
    RichEdit1.SetText(NoFileText());
    SetShownFile({});
    FileListBox1.Update();
    Form1.SetCaption(VersionTitle);
    InfoBar1.Hide();
    ListBox1.Clear();
    RichEdit1.ClearMarks();
}

void TForm1::RichEdit1Change() { RichEdit1.Refresh(); }

}  // namespace velmora
