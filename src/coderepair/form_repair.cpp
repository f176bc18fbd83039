#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/form1.h"
#include "browser/archive_folder.h"
#include "coderepair/repair_passes.h"
#include "coderepair/utf16_pass.h"
#include "coderepair/utf8_pass.h"
#include "platform/failure.h"
#include "platform/screen.h"
#include "viewer/document_text.h"
#include "viewer/text_file.h"

namespace velmora {
namespace {

// What a pass sees of the window between two iterations.
class WindowHooks {
public:
    // A pass over the viewer's text follows its length; one over the file does not.
    enum class Bound { kViewerLength, kNone };

    explicit WindowHooks(TForm1& form, Bound bound = Bound::kViewerLength)
        : app_(form.Services().app),
          viewer_(form.RichEdit1),
          form_(form),
          navigationsAtStart_(form.NavigationCount),
          bound_(bound) {}
    bool Pump() { return app_.ProcessMessages(); }
    long FreeIterations() const { return app_.PumpsWithoutCheck(); }
    void CountPumps(long n) { app_.CountPumps(n); }
    std::int64_t ViewerLength() const {
        return bound_ == Bound::kNone ? std::numeric_limits<std::int64_t>::max() / 2 : viewer_.GetTextLen();
    }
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
    const Bound bound_;
};

// Shows a repair's result, unless a navigation ran since the repair started, and lists its
// headings.
void ShowResult(TForm1& form, const WindowHooks& hooks, ByteBuffer result) {
    if (hooks.AbortRequested()) return;
    // A conversion can produce a zero byte, which the viewer drops; the text goes on after it.
    form.RichEdit1.SetText(std::move(result));
    form.InfoBar1.Hide();
    form.SetList1();
}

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
    result.SetSize(runPasses(source.View(), std::span<char>(result.MutableData(), size), hooks));
    ShowResult(form, hooks, std::move(result));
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

void TForm1::UTF2Click() {
    if (shownFile_.empty()) return;
    platform::HourGlass hourGlass(services_.screen);
    AbortFlag = 0;
    WindowHooks hooks(*this, WindowHooks::Bound::kNone);
    // The shown text has lost the file's NUL bytes, and with them half of every character: the
    // file is read again, as a load reads it. Once the program is ending, the reading is given
    // up without a word.
    const std::string path = shownFile_;
    ByteBuffer bytes;
    try {
        if (const std::optional<ArchivePath> place = FindPathInArchive(path))
            bytes = ReadArchiveBytes(*place, 2);
        else
            bytes = ReadFileBytes(path, 2, [this, &path](std::uint64_t, std::uint64_t) {
                if (services_.app.LookForExit()) throw Failure(CannotOpenFileMessage(path));
            });
    } catch (const Failure&) {
        if (services_.app.Terminating()) return;
        throw;
    }
    const coderepair::Utf16Order order =
        coderepair::Utf16RepairOrder(bytes.View().substr(0, std::min(bytes.Size(), kLoadedHeadBytes)));
    bytes.SetSize(coderepair::Utf16Pass(std::span<char>(bytes.MutableData(), bytes.Size()), order, hooks));
    ShowResult(*this, hooks, std::move(bytes));
}

}  // namespace velmora
