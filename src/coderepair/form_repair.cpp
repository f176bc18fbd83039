#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/form1.h"
#include "coderepair/repair_passes.h"
#include "coderepair/utf8_pass.h"
#include "platform/screen.h"
#include "viewer/document_text.h"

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

// Every repair: the passes that `runPasses` runs convert the shown text into a buffer of its own
// and return the result's length; the result is shown only when no navigation ran since the
// start. Another repair may run to its end inside a pump; it sets AbortFlag to 0 itself, and
// without a navigation its result is replaced by this one's.
template <class Passes>
void RunRepair(TForm1& form, Passes runPasses) {
    platform::HourGlass hourGlass(form.Services().screen);
    form.AbortFlag = 0;
    // A repair or a load inside a pump may give the viewer another text: the passes keep
    // reading the bytes they started on.
    const DocumentBytes source = form.RichEdit1.Document().SharedBytes();
    const std::size_t size = source.View().size();
    ByteBuffer result;
    result.Reserve(size);
    WindowHooks hooks(form);
    const std::size_t length = runPasses(source.View(), std::span<char>(result.MutableData(), size), hooks);
    if (hooks.AbortRequested()) return;
    result.SetSize(length);
    // A conversion can produce a zero byte, which the viewer drops; the text goes on after it.
    form.RichEdit1.SetText(std::move(result));
    form.InfoBar1.Hide();
    form.SetList1();
}

}  // namespace

void TForm1::AbortRepairs() {
    AbortFlag = 1;
    ++NavigationCount;
}

void TForm1::EUC1Click() {
    RunRepair(*this, [](std::string_view source, std::span<char> target, WindowHooks& hooks) {
        return coderepair::EucPass(source, target, hooks);
    });
}

void TForm1::JIS1Click() {
    RunRepair(*this, [](std::string_view source, std::span<char> target, WindowHooks& hooks) {
        coderepair::FirstJisPass(source, target, hooks);
        return coderepair::SecondJisPass(target, hooks);
    });
}

void TForm1::UTF1Click() {
    RunRepair(*this, [](std::string_view source, std::span<char> target, WindowHooks& hooks) {
        return coderepair::Utf8Pass(source, target, hooks);
    });
}

}  // namespace velmora
