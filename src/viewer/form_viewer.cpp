#include "app/form1.h"
#include "browser/path_rules.h"
#include "viewer/no_file_text.h"

namespace velmora {

void TForm1::FileListBox1Click() {
    try {
        AbortRepairs();
        const std::string fileName = FileListBox1.FileName();
        RichEdit1.LoadFromFile(fileName);
        Form1.SetCaption(paths::LastComponent(fileName).substr(0, 255) + " - " + VersionTitle);
        SetList1();
    } catch (...) {
        // Opening from the file list reports nothing: a file that cannot be opened leaves the
        // document, the caption and the list as they were.
    }
}

void TForm1::NoSelectedFile() {
    RichEdit1.SetText(NoFileText());
    FileListBox1.Update();
    Form1.SetCaption(VersionTitle);
    ListBox1.Clear();
}

void TForm1::RichEdit1Change() { RichEdit1.Refresh(); }

}  // namespace velmora
