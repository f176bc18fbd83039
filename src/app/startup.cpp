#include <filesystem>

#include "app/form1.h"
#include "browser/filter_table.h"
#include "browser/folder_reading.h"
#include "browser/path_rules.h"
#include "platform/failure.h"
#include "platform/screen.h"

namespace velmora {
namespace {

// A path without a dot in its last component counts as a folder; when it names a file
// (README), the browser shows the file's folder and the viewer the no-file state.
bool IsExistingNonFolder(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

void TForm1::FormCreate() {
    InstallFilterTable(FilterComboBox1);
    StartPath.clear();
    StartPathPending = 0;
    AbortFlag = 0;
    VersionTitle = kVersionTitle;
    services_.app.SetTitle(VersionTitle);
    ListMode = lmHeadings;
    if (arguments_.size() == 1) {
        StartPath = arguments_[0];
        StartPathPending = 1;
    }
}

void TForm1::FormShow() {
    if (StartPathPending == 1) {
        StartPathPending = 0;
        // The caption and the messages show the path as typed; the browser works with its
        // absolute form, since entering the folder changes the current directory.
        const std::string absolute = paths::MakeAbsolute(StartPath, CurrentDirectory());
        DriveComboBox1.SetDrive(DriveComboBox1.DriveOf(absolute));
        const bool namesFile = paths::NamesFile(StartPath);
        DirectoryListBox1.SetDirectory(namesFile || IsExistingNonFolder(absolute) ? paths::FolderPart(absolute)
                                                                                  : absolute);
        FileListBox1.SetDirectory(DirectoryListBox1.Directory());
        services_.app.ProcessMessages();
        if (namesFile) {
            try {
                const platform::BusyCursor busy(&services_.screen);
                LoadDocument(absolute);
            } catch (const Failure&) {
                // A load given up because the program is ending is no failure to report.
                if (services_.app.Terminating()) return;
                throw Failure(CannotOpenFileMessage(StartPath));
            }
        } else {
            NoSelectedFile();
        }
        Form1.SetCaption(StartPath + " - " + VersionTitle);
        if (namesFile) SuggestRepair();
    }
    ListBox1.SetHeight(Panel1.Height() - Panel7.Top() - Panel7.Height() - 9);
    SetList1();
}

void TForm1::FormClose() { services_.app.Terminate(); }

void TForm1::Exit1Click() {
    services_.app.DestroyMainWindowLater();
    services_.app.Terminate();
}

}  // namespace velmora
