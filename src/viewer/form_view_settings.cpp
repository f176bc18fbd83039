// The View menu: face, pitch, size and wrapping of RichEdit1. No setting touches the text,
// the selection, the navigation list or AbortFlag, so a View command can run inside any long
// operation's message pump.
#include "app/form1.h"

namespace velmora {
namespace {

// A size item: its mark, then the viewer's size.
void ChooseSize(platform::MenuItem& item, Viewer& viewer, int points) {
    item.SetChecked(true);
    viewer.SetFontSize(points);
}

}  // namespace

void TForm1::Pitch1Click() {
    Pitch1->SetChecked(true);
    ResetFont();
}

void TForm1::Pitch2Click() {
    Pitch2->SetChecked(true);
    ResetFont();
}

void TForm1::Name11Click() {
    Name11->SetChecked(true);
    ResetFont();
}

void TForm1::Name21Click() {
    Name21->SetChecked(true);
    ResetFont();
}

void TForm1::ResetFont() {
    const std::string pitch = Pitch1->Checked() ? "Ｐ" : "";
    const std::string face = Name11->Checked() ? "ゴシック" : "明朝";
    RichEdit1.SetFontName("ＭＳ " + pitch + face);
}

void TForm1::FSize0Click() { ChooseSize(*FSize0, RichEdit1, 6); }

void TForm1::FSize1Click() { ChooseSize(*FSize1, RichEdit1, 9); }

void TForm1::FSize2Click() { ChooseSize(*FSize2, RichEdit1, 12); }

void TForm1::FSize3Click() { ChooseSize(*FSize3, RichEdit1, 18); }

void TForm1::FSize4Click() { ChooseSize(*FSize4, RichEdit1, 24); }

void TForm1::FSize5Click() { ChooseSize(*FSize5, RichEdit1, 36); }

void TForm1::Wrap1Click() {
    // The viewer first, then the mark.
    const bool wrap = !Wrap1->Checked();
    RichEdit1.SetWordWrap(wrap);
    Wrap1->SetChecked(wrap);
}

void TForm1::LineNumbers1Click() {
    const bool shown = !LineNumbers1->Checked();
    RichEdit1.SetLineNumbers(shown);
    LineNumbers1->SetChecked(shown);
}

}  // namespace velmora
