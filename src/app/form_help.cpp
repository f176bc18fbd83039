// The Help menu: open the chosen file in its application, the calculator, the about box.
#include "app/about_text.h"
#include "app/calculator.h"
#include "app/form1.h"
#include "browser/archive_folder.h"

namespace velmora {

void TForm1::Help1Click() {
    const std::string fileName = FileListBox1.FileName();
    // A file in an archive exists nowhere that another program could open it, and nothing may
    // be written to hand it over.
    const bool inArchive = !fileName.empty() && FindPathInArchive(fileName).has_value();
    Appli1->SetEnabled(!fileName.empty() && !inArchive);
    Appli1->SetStatusTip(inArchive ? "書庫の中のファイルは関連ソフトで開けません" : "");
}

void TForm1::Appli1Click() {
    Services().shell.OpenWithAssociatedApplication(FileListBox1.FileName());
}

void TForm1::Calc1Click() {
    if (const auto calculator = SystemCalculator()) Services().shell.StartProgram(*calculator);
}

void TForm1::About1Click() {
    Services().messageBox.ShowMessage(Services().app.Title(), AboutText(VersionTitle));
}

}  // namespace velmora
