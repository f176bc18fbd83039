#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "app/form1.h"
#include "coderepair/repair_passes.h"
#include "coderepair/utf8_pass.h"
#include "coderepair/working_copy.h"
#include "platform/screen.h"

namespace velmora {
namespace {

// What a pass sees of the window between two iterations.
class WindowHooks {
public:
    explicit WindowHooks(TForm1& form)
        : app_(form.Services().app),
          viewer_(form.RichEdit1),
          form_(form),
          navigationsAtStart_(form.NavigationCount) {}
    bool Pump() { return app_.ProcessMessages(); }
    long FreeIterations() const { return app_.PumpsWithoutCheck(); }
    void CountPumps(long n) { app_.CountPumps(n); }
    std::int64_t ViewerLength() const { return viewer_.GetTextLen(); }
    // AbortFlag alone can be cleared again by a repair that started inside this one's pump
    // after the navigation; the navigation count cannot. The end of the program aborts too:
    // nobody would see the result.
    bool AbortRequested() const {
        return form_.AbortFlag != 0 || form_.NavigationCount != navigationsAtStart_ ||
               app_.Terminating();
    }

private:
    platform::Application& app_;
    const Viewer& viewer_;
    const TForm1& form_;
    const std::uint64_t navigationsAtStart_;
};

// Both repairs: one working copy of the viewer's text, converted in place by `runPasses`
// (which returns the copy's new length), and shown only when no navigation ran since the
// start. Another repair may run to its end inside a pump; it sets AbortFlag to 0 itself, and
// without a navigation its result is replaced by this one's.
template <class Passes>
void RunRepair(TForm1& form, Passes runPasses) {
    platform::HourGlass hourGlass(form.Services().screen);
    form.AbortFlag = 0;
    platform::Application& app = form.Services().app;
    std::string workingCopy = coderepair::MakeWorkingCopy(form.RichEdit1.Document().Bytes(),
                                                          [&app] { return !app.LookForExit(); });
    if (app.Terminating()) return;
    WindowHooks hooks(form);
    workingCopy.resize(runPasses(std::span<char>(workingCopy), hooks));
    if (hooks.AbortRequested()) return;
    // A conversion can produce a zero byte, which the viewer drops; the text goes on after it.
    form.RichEdit1.SetText(std::move(workingCopy));
    form.InfoBar1.Hide();
    form.SetList1();
}

}  // namespace

void TForm1::AbortRepairs() {
    AbortFlag = 1;
    ++NavigationCount;
}

void TForm1::EUC1Click() {
    RunRepair(*this, [](std::span<char> text, WindowHooks& hooks) {
        return coderepair::EucPass(text, hooks);
    });
}

void TForm1::JIS1Click() {
    RunRepair(*this, [](std::span<char> text, WindowHooks& hooks) {
        coderepair::FirstJisPass(text, hooks);
        return coderepair::SecondJisPass(text, hooks);
    });
}

void TForm1::UTF1Click() {
    RunRepair(*this, [](std::span<char> text, WindowHooks& hooks) {
        return coderepair::Utf8Pass(text, hooks);
    });
}

}  // namespace velmora
