#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "navigation/hit_finder.h"
#include "navigation/navigation_texts.h"
#include "navigation/search.h"
#include "navigation/search_file.h"
#include "platform/screen.h"

namespace velmora {
namespace {

// Lists every hit of the search box's text in the shown document, pumping messages once per
// hit. The text is taken again from the box after every pump that dispatched something, since
// only then can it have been edited.
void SearchShownFile(TForm1& form, std::optional<std::string> key) {
    platform::ListBox& list = form.ListBox1;
    Viewer& viewer = form.RichEdit1;
    platform::Application& app = form.Services().app;
    list.Clear();
    form.ListMode = lmSearchHits;
    const std::uint64_t generation = list.Generation();
    const std::uint64_t revision = viewer.Revision();
    std::size_t count = 0;
    Position start(0);
    // Finds the hits ahead on several threads; a new key gets a finder of its own.
    std::optional<HitFinder> finder;
    // The table's last entry ends the list.
    while (count < PositionTableCapacity) {
        if (app.ProcessMessages()) {
            // A handler inside the pump that refilled or emptied the list, or replaced the
            // text, leaves this search with nothing it could still add to, so it ends; the
            // list and the table stay in step. So does the end of the program.
            if (app.Terminating() || list.Generation() != generation ||
                viewer.Revision() != revision)
                return;
            key = SearchKey(form.ComboBox1.Text());
        }
        // An emptied box ends the search, and a text without a code page 932 form has no hit.
        if (key && key->empty()) return;
        if (key && (!finder || finder->Key() != *key)) finder.emplace(viewer.Document(), *key);
        const Position hit = key ? finder->Next(start) : kNoPosition;
        if (hit == kNoPosition) break;
        list.Add(HitExcerpt(viewer.Document(), hit));
        form.PositionTable[count] = static_cast<std::int32_t>(hit.get());
        ++count;
        start = hit + HitStep;
    }
    // The list says what its entries cannot: that there is no hit, or that it stops short.
    if (count == 0) {
        list.SetNote(NoHitsNote());
    } else if (count == PositionTableCapacity &&
               viewer.FindText(*key, start, viewer.Document().End() - start) != kNoPosition) {
        list.SetNote(CutShortNote(count));
    }
}

// Removes from the file list every file whose text does not hold the key, from the last entry
// to the first, so the indexes still to visit stay valid. The files are read on several threads
// first; the list is then narrowed in its own order. Dispatches nothing but a request to end
// the program, which ends the narrowing; the files not yet examined stay listed. A file that
// cannot be read stays listed, since whether it holds the key is unknown, and the narrowing
// goes on with the others. Returns the names of those files in list order.
std::vector<std::string> NarrowFileList(FileListBox& files, const std::optional<std::string>& key,
                                        platform::Application& app) {
    std::vector<std::string> names(files.Count());
    for (std::size_t j = 0; j < names.size(); ++j) names[j] = files.Item(j);
    // A text without a code page 932 form is in no file.
    std::vector<FileSearchResult> found(names.size(), FileSearchResult{.done = true, .holdsKey = false, .failure = {}});
    if (key) found = SearchFiles(names, *key, [&app] { return !app.LookForExit(); });
    std::vector<std::string> unreadable;
    for (std::size_t j = names.size(); j-- > 0;) {
        // A search cut short by the end of the program proves nothing.
        if (!found[j].done) continue;
        try {
            if (found[j].failure) std::rethrow_exception(found[j].failure);
            if (!found[j].holdsKey) files.Delete(j);
        } catch (const std::exception&) {
            unreadable.push_back(names[j]);
        }
    }
    std::reverse(unreadable.begin(), unreadable.end());
    // An empty list would look like a folder without files.
    if (files.Count() == 0 && !app.Terminating()) files.SetNote(NoHitsNote());
    return unreadable;
}

}  // namespace

void TForm1::BitBtn1Click() {
    std::optional<platform::HourGlass> hourGlass(std::in_place, services_.screen);
    const std::string text = ComboBox1.Text();
    if (text.empty()) return;
    RecordSearchText(ComboBox1, text);
    if (!FileListBox1.FileName().empty()) {
        SearchShownFile(*this, SearchKey(text));
        return;
    }
    const std::vector<std::string> unreadable =
        NarrowFileList(FileListBox1, SearchKey(text), services_.app);
    // The report comes once the command has ended, as a failure's report would.
    hourGlass.reset();
    if (!unreadable.empty() && !services_.app.Terminating())
        services_.messageBox.ShowError(VersionTitle, UnreadableFilesMessage(unreadable));
}

void TForm1::SelectSearchHit(std::size_t entry) {
    RichEdit1.SetSelStart(Position(PositionTable[entry]));
    RichEdit1.SetSelLength(SelectionLength(ComboBox1.Text()));
}

}  // namespace velmora
