#include "app/form1.h"
#include "browser/filter_table.h"
#include "browser/folder_reading.h"
#include "browser/path_rules.h"
#include "platform/failure.h"
#include "platform/screen.h"

namespace velmora {
namespace {

// Whether a start path names a file. What exists decides: a folder (also "." and "..") is a
// folder, a file or a link to one is a file, and so is anything else (a FIFO, a device), which
// then is refused as a file. Only a path that does not exist goes by the dot in its last
// component, so that it gets the message of what it looks like.
bool StartPathNamesFile(const std::string& absolute, const std::string& typed) {
    switch (KindOfPath(absolute)) {
        case PathKind::Folder:
            return false;
        case PathKind::Other:
            return true;
        case PathKind::Missing:
            break;
    }
    return paths::NamesFile(typed);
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
        const bool namesFile = StartPathNamesFile(absolute, StartPath);
        DirectoryListBox1.SetDirectory(namesFile ? paths::FolderPart(absolute) : absolute);
        FileListBox1.SetDirectory(DirectoryListBox1.Directory());
        services_.app.ProcessMessages();
        if (namesFile) {
            try {
                const platform::BusyCursor busy(&services_.screen);
                LoadDocument(absolute);
            } catch (const FileOpenFailure& failure) {
                // A load given up because the program is ending is no failure to report.
                if (services_.app.Terminating()) return;
                throw failure.Naming(StartPath);
            } catch (const Failure& failure) {
                if (services_.app.Terminating()) return;
                throw Failure(CannotOpenFileMessage(StartPath), failure.Cause());
            }
            // As if the file had been clicked in the list after the load: the search and the
            // Help menu's open command then take the shown file.
            SelectShownFile(absolute);
            // The keys scroll the file from the start.
            RichEdit1.SetFocus();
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
