// The search's commands of the Edit menu: the two search options, and the steps to the next
// and the previous entry of the navigation list.
#include "app/form1.h"

namespace velmora {
namespace {

// Acts as a click on the entry `step` entries after (a negative step: before) the one selected
// last, or on the first (last) entry when none is selected; past either end, nothing happens.
void StepThroughList(TForm1& form, int step) {
    platform::ListBox& list = form.ListBox1;
    const auto count = static_cast<std::int64_t>(list.Count());
    if (count == 0) return;
    const std::int64_t selected = list.ItemIndex();
    const std::int64_t target = selected < 0 ? (step > 0 ? 0 : count - 1) : selected + step;
    if (target < 0 || target >= count) return;
    list.SetItemIndex(static_cast<int>(target));
    form.ListBox1Click();
}

void Toggle(platform::MenuItem& item) { item.SetChecked(!item.Checked()); }

}  // namespace

void TForm1::Regex1Click() { Toggle(*Regex1); }

void TForm1::Find1Click() { ComboBox1.FocusText(); }

void TForm1::IgnoreCase1Click() { Toggle(*IgnoreCase1); }

void TForm1::EnableListSteps() {
    const bool listed = ListBox1.Count() > 0;
    FindNext1->SetEnabled(listed);
    FindPrev1->SetEnabled(listed);
}

void TForm1::FindNext1Click() { StepThroughList(*this, 1); }

void TForm1::FindPrev1Click() { StepThroughList(*this, -1); }

}  // namespace velmora
