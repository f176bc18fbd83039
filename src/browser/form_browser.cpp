#include "app/form1.h"
#include "browser/filter_table.h"
#include "browser/path_rules.h"
#include "platform/failure.h"

namespace velmora {

void TForm1::DriveComboBox1Change() {
    try {
        AbortRepairs();
        NoSelectedFile();
    } catch (const Failure&) {
        // A drive change reports nothing; a folder that cannot be read any more leaves the rest
        // of the no-file state undone.
    }
}

void TForm1::DirectoryListBox1Change() {
    try {
        AbortRepairs();
        NoSelectedFile();
    } catch (const Failure&) {
        // As for a drive change.
    }
}

void TForm1::DirectoryListBox1DblClick() { NoSelectedFile(); }

void TForm1::BrowseTo(const std::string& folder) {
    DriveComboBox1.SetDrive(DriveComboBox1.DriveOf(folder));
    DirectoryListBox1.SetDirectory(folder);
    FileListBox1.SetDirectory(DirectoryListBox1.Directory());
}

void TForm1::SelectShownFile(const std::string& path) {
    const std::string name = paths::LastComponent(path);
    int index = -1;
    for (std::size_t i = 0; i < FileListBox1.Count() && index < 0; ++i)
        if (FileListBox1.Item(i) == name) index = static_cast<int>(i);
    FileListBox1.SetItemIndex(index);
}

void TForm1::Show1Click() {
    if (Show1->Checked()) {
        FileListBox1.SetMask(TextFilesMask);
        Show1->SetChecked(false);
    } else {
        FileListBox1.SetMask("*.*");
        Show1->SetChecked(true);
    }
}

}  // namespace velmora
