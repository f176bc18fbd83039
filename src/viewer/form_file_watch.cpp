#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "app/form1.h"
#include "platform/failure.h"
#include "platform/screen.h"
#include "viewer/file_tail.h"

namespace velmora {
namespace {

const char* const kChangedText = "このファイルはほかのプログラムで変更されました。";
const char* const kGoneText = "このファイルは見つからなくなりました。";
const char* const kFolderText = "このファイルはフォルダーに置き換えられました。";
const char* const kReloadCaption = "再読み込み";

// A failure's report on one line, for the bar.
std::string BarText(const std::exception& failure) {
    std::string text = ReportText(failure);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

void TForm1::ShowDiskNote(const std::string& text, bool offersReload) {
    // It takes the place of a repair's offer: the text that the offer judged is not the file's.
    suggestedRepair_ = nullptr;
    barTellsOfDisk_ = true;
    InfoBar1.Show(text, offersReload ? kReloadCaption : "");
}

void TForm1::ShownFileChanged() {
    if (shownFile_.empty()) return;
    // Taken up again before the look, so that a change made meanwhile is reported too.
    services_.watcher.WatchFile(shownFile_);
    const FileStatus now = StatusOf(shownFile_);
    // The user closed the note on the file as it is now: a report of a sibling in the folder
    // does not bring it back, a further change does.
    if (!barTellsOfDisk_ && toldOf_ && *toldOf_ == now) return;
    switch (now.kind) {
        case FileStatus::Kind::kMissing:
            toldOf_ = now;
            ShowDiskNote(kGoneText, false);
            return;
        case FileStatus::Kind::kFolder:
            toldOf_ = now;
            ShowDiskNote(kFolderText, false);
            return;
        case FileStatus::Kind::kOther:
            toldOf_ = now;
            ShowDiskNote(kChangedText, true);
            return;
        case FileStatus::Kind::kFile:
            break;
    }
    if (now == onDisk_.status && now.size == onDisk_.readTo) {
        // Back as it was read (a report of a change undone, or of a sibling in the folder).
        if (barTellsOfDisk_) {
            barTellsOfDisk_ = false;
            InfoBar1.Hide();
        }
        return;
    }
    // A repaired text is no longer the file's: it is not followed.
    if (Follow1->Checked() && RichEdit1.Revision() == onDisk_.revision) {
        // A long operation that pumps works on the text as it is; the growth waits for its end.
        if (services_.app.Pumping()) {
            services_.watcher.ReportAgainLater();
            return;
        }
        FollowShownFile(now);
        return;
    }
    toldOf_ = now;
    ShowDiskNote(kChangedText, true);
}

void TForm1::FollowShownFile(const FileStatus& now) {
    // Another file under the same name (a log rotated by a rename) is read whole.
    if (now.device != onDisk_.status.device || now.inode != onDisk_.status.inode) {
        ReadShownFileAgain(false);
        return;
    }
    FileTail tail;
    try {
        tail = ReadFileTail(shownFile_, RichEdit1.LoadedHead(), onDisk_.readTo);
        if (!tail.rewritten &&
            RichEdit1.GetTextLen() + static_cast<std::int64_t>(tail.text.size()) > kMaxTextLength)
            throw FileOpenFailure(shownFile_, OpenRefusal::kTooLarge);
    } catch (const Failure& failure) {
        // The text stays as it was read; the next change tries again.
        ShowDiskNote(BarText(failure), false);
        return;
    }
    if (tail.rewritten) {
        ReadShownFileAgain(false);
        return;
    }
    const std::uint64_t readBefore = onDisk_.readTo;
    onDisk_.status = now;
    onDisk_.readTo = tail.size;
    if (barTellsOfDisk_) {
        barTellsOfDisk_ = false;
        InfoBar1.Hide();
    }
    if (tail.text.empty()) {
        // Nothing was added (the LF of a CR LF that the text already ends with adds nothing): a
        // file changed in place at the same size, which only a reading of the whole could show.
        if (tail.size == readBefore) ShowDiskNote(kChangedText, true);
        return;
    }
    const bool atEnd = RichEdit1.EndInSight();
    const LineIndex lastLine = RichEdit1.Document().LineCount() - 1;
    const bool headingsWhole = ListMode == lmHeadings &&
                               ListBox1.Generation() == headingsGeneration_ &&
                               RichEdit1.Revision() == headingsRevision_;
    RichEdit1.AppendText(tail.text, atEnd);
    onDisk_.revision = RichEdit1.Revision();
    if (headingsWhole) {
        try {
            AppendHeadings(lastLine);
        } catch (const Failure&) {
            // The list keeps the headings it took.
        }
    }
}

void TForm1::ReadShownFileAgain(bool byUser) {
    const std::string path = shownFile_;
    const LineIndex top = RichEdit1.TopLine();
    const bool atEnd = RichEdit1.EndInSight();
    // The search that made the hit list runs again on the new text when the user asks for the
    // reading (in the shown file, as it ran while a file is chosen in the file list); a
    // following that reads the file whole lists the headings instead, without a box of its own.
    const bool searchAgain = byUser && ListMode == lmSearchHits && ListBox1.Count() > 0 &&
                             !FileListBox1.FileName().empty();
    std::optional<LoadedFile> file;
    if (byUser) {
        file = ReadFileToShow(path);
    } else {
        try {
            const platform::BusyCursor busy(&services_.screen);
            file = ReadDocument(path);
        } catch (const Failure& failure) {
            ShowDiskNote(BarText(failure), false);
            return;
        }
    }
    if (!file) return;
    ShowReadFile(path, std::move(*file));
    if (shownFile_ != path) return;
    if (!byUser && atEnd && Follow1->Checked())
        RichEdit1.ShowEnd();
    else
        RichEdit1.ShowLineOnTop(top);
    // The caret goes where the reader is, so that the next key moves from there.
    const Position onTop = RichEdit1.Document().LineStart(RichEdit1.TopLine());
    RichEdit1.SetSelection(onTop, onTop, false);
    if (searchAgain) BitBtn1Click();
}

void TForm1::Reload1Click() {
    if (shownFile_.empty()) return;
    AbortRepairs();
    ReadShownFileAgain(true);
}

void TForm1::Follow1Click() {
    Follow1->SetChecked(!Follow1->Checked());
    // What grew while it was off is taken at once.
    if (Follow1->Checked() && !shownFile_.empty() && barTellsOfDisk_) ShownFileChanged();
}

void TForm1::ShownFolderChanged() {
    if (services_.app.Pumping()) {
        services_.watcher.ReportAgainLater();
        return;
    }
    try {
        DirectoryListBox1.Refresh();
        FileListBox1.Refresh();
    } catch (const Failure&) {
        // The folder cannot be read any more: the lists keep what they showed.
    }
    ShownFileChanged();
}

}  // namespace velmora
