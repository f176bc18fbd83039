// The Help menu: open the chosen file in its application, the calculator, the about box.
#include "app/about_text.h"
#include "app/calculator.h"
#include "app/form1.h"

namespace velmora {

void TForm1::Help1Click() { Appli1->SetEnabled(!FileListBox1.FileName().empty()); }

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
