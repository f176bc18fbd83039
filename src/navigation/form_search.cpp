#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/form1.h"
#include "browser/archive_folder.h"
#include "navigation/hit_finder.h"
#include "navigation/line_pattern.h"
#include "navigation/navigation_texts.h"
#include "navigation/pattern_finder.h"
#include "navigation/search.h"
#include "navigation/search_file.h"
#include "platform/failure.h"
#include "platform/screen.h"

namespace velmora {
namespace {

// A search's hit list, emptied for its hits. A handler inside a pump that refilled or emptied
// the list, or replaced the text, leaves the search with nothing it could still add to, so it
// ends; the list and the table stay in step. So does the end of the program.
class HitList {
  public:
    explicit HitList(TForm1& form)
        : generation_(form.ListBox1.Generation()), revision_(form.RichEdit1.Revision()) {}
    bool Ended(TForm1& form) const {
        return form.Services().app.Terminating() || form.ListBox1.Generation() != generation_ ||
               form.RichEdit1.Revision() != revision_;
    }

  private:
    std::uint64_t generation_;
    std::uint64_t revision_;
};

HitList StartHitList(TForm1& form) {
    form.ListBox1.Clear();
    form.ListMode = lmSearchHits;
    form.HitLengths.clear();
    form.RichEdit1.ClearMarks();
    return HitList(form);
}

// The view marks the `count` hits listed so far: a regular expression's matches each over its
// own length, the plain hits over `length` bytes.
void MarkListedHits(TForm1& form, std::size_t count, std::int64_t length) {
    form.RichEdit1.SetMarks({.starts = form.PositionTable.get(),
                             .count = count,
                             .length = length,
                             .lengths = form.HitLengths.empty() ? nullptr : form.HitLengths.data(),
                             .current = std::nullopt});
}

// Lists every hit of the search box's text in the shown document, pumping messages once per
// hit. The text is taken again from the box after every pump that dispatched something, since
// only then can it have been edited. With `ignoreCase`, each letter matches in either case.
void SearchShownFile(TForm1& form, std::optional<std::string> key, bool ignoreCase) {
    platform::ListBox& list = form.ListBox1;
    Viewer& viewer = form.RichEdit1;
    platform::Application& app = form.Services().app;
    const HitList hits = StartHitList(form);
    std::size_t count = 0;
    Position start(0);
    // Finds the hits ahead on several threads; a new key gets a finder of its own.
    std::optional<HitFinder> finder;
    // The table's last entry ends the list.
    while (count < PositionTableCapacity) {
        if (app.ProcessMessages()) {
            if (hits.Ended(form)) return;
            key = SearchKey(form.ComboBox1.Text());
        }
        // An emptied box ends the search, and a text without a code page 932 form has no hit.
        if (key && key->empty()) return;
        if (key && (!finder || finder->Key() != *key)) {
            if (ignoreCase)
                finder.emplace(viewer.Document(), case_fold::FoldedKey(*key));
            else
                finder.emplace(viewer.Document(), *key);
        }
        const Position hit = key ? finder->Next(start) : kNoPosition;
        if (hit == kNoPosition) break;
        list.Add(HitExcerpt(viewer.Document(), hit));
        form.PositionTable[count] = static_cast<std::int32_t>(hit.get());
        ++count;
        MarkListedHits(form, count, static_cast<std::int64_t>(key->size()));
        start = hit + HitStep;
    }
    // The list says what its entries cannot: that there is no hit, or that it stops short.
    if (count == 0) {
        list.SetNote(NoHitsNote());
    } else if (count == PositionTableCapacity && finder->Next(start) != kNoPosition) {
        list.SetNote(CutShortNote(count));
    }
}

// How a pattern search in the shown file ended: through the whole text; stopped by the user or
// by lines that ran away, at the start of line `reached`; or left because what it searched
// (the text, the list, the program) went away under it, which it then has nothing to say of.
struct PatternSearchEnd {
    enum Kind { kWhole, kStopped, kRunaway, kLeft } kind = kWhole;
    std::size_t givenUp = 0;
    LineIndex reached;
};

// Lists every match of the pattern in the shown document, as the plain search lists its hits,
// and keeps each match's length for its selection. Each search goes on from the end of the
// match before. Messages are pumped once per hit, and between two stretches of lines that held
// none; a stop asked for inside them (FormEscape, a click on the search button) ends the search
// there.
PatternSearchEnd SearchShownFileForPattern(TForm1& form, const LinePattern& pattern) {
    platform::ListBox& list = form.ListBox1;
    Viewer& viewer = form.RichEdit1;
    platform::Application& app = form.Services().app;
    const HitList hits = StartHitList(form);
    PatternHitFinder finder(viewer.Document(), pattern);
    std::size_t count = 0;
    Position from(0);
    const auto endedAt = [&](PatternSearchEnd::Kind kind) {
        return PatternSearchEnd{kind, finder.LinesGivenUp(), viewer.Document().LineOf(from)};
    };
    for (;;) {
        if (app.ProcessMessages()) {
            if (hits.Ended(form)) return {PatternSearchEnd::kLeft, 0, LineIndex(0)};
            if (form.PatternSearchStopped) return endedAt(PatternSearchEnd::kStopped);
        }
        if (finder.TimeOnLinesGivenUp() >= kTimeForLinesGivenUp)
            return endedAt(PatternSearchEnd::kRunaway);
        const PatternStep step = finder.Next(from);
        // That took as long as many quick hits: the next pump looks at the clock.
        if (step.matched) app.CountPumps(app.PumpsWithoutCheck());
        if (step.kind == PatternStep::kEnd) break;
        if (step.kind == PatternStep::kPending) {
            from = step.resumeAt;
            continue;
        }
        // The table's last entry ends the list; a hit after it says that the list stops short.
        if (count == PositionTableCapacity) {
            list.SetNote(CutShortNote(count));
            break;
        }
        list.Add(HitExcerpt(viewer.Document(), step.hit.start));
        form.PositionTable[count] = static_cast<std::int32_t>(step.hit.start.get());
        form.HitLengths.push_back(static_cast<std::int32_t>(step.hit.length));
        ++count;
        MarkListedHits(form, count, 0);
        from = step.hit.start + step.hit.length;
    }
    if (count == 0) list.SetNote(NoHitsNote());
    return endedAt(PatternSearchEnd::kWhole);
}

// Marks the form's pattern search in the shown file as running while it lives.
class RunningPatternSearch {
  public:
    explicit RunningPatternSearch(TForm1& form) : form_(form) {
        form_.PatternSearchRunning = true;
        form_.PatternSearchStopped = false;
    }
    ~RunningPatternSearch() { form_.PatternSearchRunning = false; }
    RunningPatternSearch(const RunningPatternSearch&) = delete;
    RunningPatternSearch& operator=(const RunningPatternSearch&) = delete;

  private:
    TForm1& form_;
};

// What the user is told at the end of a pattern search in the shown file; empty for nothing.
std::string PatternSearchReport(const PatternSearchEnd& end, LineIndex lines) {
    std::string report;
    if (end.kind == PatternSearchEnd::kLeft) return report;
    const std::size_t reached = static_cast<std::size_t>(end.reached.get()) + 1;
    const std::size_t total = static_cast<std::size_t>(lines.get());
    if (end.kind == PatternSearchEnd::kStopped)
        report = PatternSearchStoppedMessage(reached, total);
    if (end.kind == PatternSearchEnd::kRunaway)
        report = PatternSearchRunawayMessage(reached, total);
    if (end.givenUp > 0) report += (report.empty() ? "" : "\n") + LinesGivenUpMessage(end.givenUp);
    return report;
}

// Removes from the file list every file whose text does not hold the key, from the last entry
// to the first, so the indexes still to visit stay valid. The files are read on several threads
// first; the list is then narrowed in its own order. Dispatches nothing but a request to end
// the program, which ends the narrowing; the files not yet examined stay listed. A file that
// cannot be read stays listed, since whether it holds the key is unknown, and the narrowing
// goes on with the others; so does one whose search found no memory. Returns those files in
// list order, each with why it was not searched. `test` tells whether a file is kept; without
// one, no file is. In an archive `textTest` tells it of the file's text.
using TextTest = std::function<bool(const DocumentText&)>;
std::vector<UnsearchedFile> NarrowFileList(FileListBox& files, const std::optional<FileTest>& test,
                                           const std::optional<TextTest>& textTest,
                                           platform::Application& app) {
    std::vector<std::string> names(files.Count());
    for (std::size_t j = 0; j < names.size(); ++j) names[j] = files.Item(j);
    std::vector<FileSearchResult> found(names.size(), FileSearchResult{.done = true, .holdsKey = false, .failure = {}});
    const auto goOn = [&app] { return !app.LookForExit(); };
    if (const std::optional<ArchivePath> folder = FindArchivePath(files.Directory())) {
        // The files of an archive are read in the archive's order in one pass: a compressed
        // archive cannot be entered at each of them.
        if (textTest) {
            for (FileSearchResult& result : found) result.done = false;
            try {
                ReadArchiveTexts(
                    *folder, names,
                    [&](std::size_t j, const DocumentText& text) {
                        found[j] = {.done = true, .holdsKey = (*textTest)(text), .failure = {}};
                    },
                    [&](std::size_t j, std::exception_ptr failure) {
                        found[j] = {.done = true, .holdsKey = false, .failure = failure};
                    },
                    goOn);
            } catch (...) {
                for (FileSearchResult& result : found)
                    if (!result.done)
                        result = {
                            .done = true, .holdsKey = false, .failure = std::current_exception()};
            }
        }
    } else if (test) {
        found = SearchFiles(names, *test, goOn);
    }
    std::vector<UnsearchedFile> unreadable;
    for (std::size_t j = names.size(); j-- > 0;) {
        // A search cut short by the end of the program proves nothing.
        if (!found[j].done) continue;
        try {
            if (found[j].failure) std::rethrow_exception(found[j].failure);
            if (!found[j].holdsKey) files.Delete(j);
        } catch (const FileOpenFailure& failure) {
            const bool lackOfMemory = failure.Refusal() == OpenRefusal::kNoMemory;
            unreadable.push_back(
                {names[j], lackOfMemory ? std::string() : failure.Cause(), lackOfMemory});
        } catch (const std::bad_alloc&) {
            unreadable.push_back({names[j], {}, true});
        } catch (const std::exception&) {
            unreadable.push_back({names[j], {}, false});
        }
    }
    std::reverse(unreadable.begin(), unreadable.end());
    // An empty list would look like a folder without files.
    if (files.Count() == 0 && !app.Terminating()) files.SetNote(NoHitsNote());
    return unreadable;
}

// The test of a file for the narrowing: whether it holds the key (a text without a code page 932
// form is in no file).
std::optional<FileTest> KeyTest(const std::optional<std::string>& key, bool ignoreCase) {
    if (!key) return std::nullopt;
    return [key = *key, ignoreCase](const std::string& path, const std::function<bool()>& goOn) {
        return FileContainsText(path, key, goOn, ignoreCase);
    };
}

// The same tests of a file's text, for the files of an archive, which are read on their own.
std::optional<TextTest> KeyTextTest(const std::optional<std::string>& key, bool ignoreCase) {
    if (!key) return std::nullopt;
    return [key = *key, ignoreCase](const DocumentText& text) {
        return TextContainsKey(text, key, ignoreCase);
    };
}

TextTest PatternTextTest(const LinePattern& pattern, std::atomic<std::size_t>& givenUp) {
    return [&pattern, &givenUp](const DocumentText& text) {
        std::size_t lines = 0;
        const bool matches = TextMatchesPattern(text, pattern, lines);
        givenUp += lines;
        return matches || lines > 0;
    };
}

// The test of a file for the narrowing by a pattern: whether a line of its text matches. A file
// with a line given up on and none matching may hold a match, and stays listed; `givenUp`
// counts those lines.
FileTest PatternTest(const LinePattern& pattern, std::atomic<std::size_t>& givenUp) {
    return [&pattern, &givenUp](const std::string& path, const std::function<bool()>& goOn) {
        std::size_t lines = 0;
        const bool matches = FileMatchesPattern(path, pattern, lines, goOn);
        givenUp += lines;
        return matches || lines > 0;
    };
}

}  // namespace

void TForm1::BitBtn1Click() {
    // Inside a pattern search's pump the button stops that search.
    if (PatternSearchRunning) {
        PatternSearchStopped = true;
        return;
    }
    std::optional<platform::HourGlass> hourGlass(std::in_place, services_.screen);
    const std::string text = ComboBox1.Text();
    if (text.empty()) return;
    RecordSearchText(ComboBox1, text);
    const bool ignoreCase = IgnoreCase1->Checked();
    const std::optional<std::string> key = SearchKey(text);
    // A pattern without a code page 932 form is matched by no line, as such a text is found
    // nowhere.
    std::optional<LinePattern> pattern;
    if (Regex1->Checked() && key) {
        auto compiled = LinePattern::Compile(*key, ignoreCase);
        if (const auto* message = std::get_if<std::string>(&compiled)) {
            hourGlass.reset();
            services_.messageBox.ShowError(VersionTitle, BadPatternMessage(*message));
            return;
        }
        pattern.emplace(std::move(std::get<LinePattern>(compiled)));
    }
    std::atomic<std::size_t> givenUp = 0;
    std::vector<UnsearchedFile> unreadable;
    std::string patternReport;
    if (!FileListBox1.FileName().empty()) {
        if (pattern) {
            const LineIndex lines = RichEdit1.Document().LineCount();
            const RunningPatternSearch running(*this);
            patternReport = PatternSearchReport(SearchShownFileForPattern(*this, *pattern), lines);
        } else {
            SearchShownFile(*this, key, ignoreCase);
        }
    } else {
        unreadable = NarrowFileList(
            FileListBox1, pattern ? PatternTest(*pattern, givenUp) : KeyTest(key, ignoreCase),
            pattern ? PatternTextTest(*pattern, givenUp) : KeyTextTest(key, ignoreCase),
            services_.app);
    }
    // The report comes once the command has ended, as a failure's report would: one box, an
    // error's when a file could not be read.
    hourGlass.reset();
    if (services_.app.Terminating()) return;
    const std::string givenUpReport = givenUp > 0 ? LinesGivenUpMessage(givenUp) : patternReport;
    if (!unreadable.empty())
        services_.messageBox.ShowError(VersionTitle,
                                       UnreadableFilesMessage(unreadable) +
                                           (givenUpReport.empty() ? "" : "\n" + givenUpReport));
    else if (!givenUpReport.empty())
        services_.messageBox.ShowMessage(VersionTitle, givenUpReport);
}

void TForm1::FormEscape() {
    if (PatternSearchRunning) PatternSearchStopped = true;
}

void TForm1::SelectSearchHit(std::size_t entry) {
    if (HitSpans marks = RichEdit1.Marks(); entry < marks.count) {
        marks.current = entry;
        RichEdit1.SetMarks(marks);
    }
    RichEdit1.SetSelStart(Position(PositionTable[entry]));
    // A regular expression's match covers what it matched; a plain hit, the box's text.
    RichEdit1.SetSelLength(entry < HitLengths.size() ? HitLengths[entry]
                                                     : SelectionLength(ComboBox1.Text()));
}

}  // namespace velmora
