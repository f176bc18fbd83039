/*
 * Holds a document with its selection, marks and view settings, and tells an attached peer after
 * each change. Whole-document changes meet in Replace, which installs the text, resets what
 * depended on the old one and raises the revision; the public paths then raise OnChange.
 * AppendText is the exception: it extends the document in place, but raises the revision too.
 * Selection changes go through SetSelection, which clamps them and may offer the range as primary
 * selection. The peer is optional, so state is kept here first and the peer is told second.
 */
#include "viewer/viewer.h"

#include <algorithm>
#include <cstring>

#include "viewer/clipboard_text.h"
#include "viewer/text_file.h"

namespace velmora {

Viewer::Viewer(std::string name, platform::Bounds design, platform::Clipboard* clipboard)
    : Control(std::move(name), design), clipboard_(clipboard) {}

void Viewer::LoadFromFile(const std::string& path, const LoadProgress& progress) {
    TakeFile(ReadFile(path, progress));
}

// The head is stored after Load because Replace, which Load calls, clears loadedHead_; set
// earlier, it would be lost.
void Viewer::TakeFile(LoadedFile file) {
    Load([&file] { return std::move(file.text); });
    loadedHead_ = std::move(file.head);
}

LoadedFile Viewer::ReadFile(const std::string& path, const LoadProgress& progress) {
    const auto start = std::chrono::steady_clock::now();
    bool shown = false;
    const LoadProgress report = [&](std::uint64_t read, std::uint64_t size) {
        if (progress) progress(read, size);
        // The caller's progress runs on each report, even without a peer or before the delay is
        // over; only the peer's display waits.
        if (!peer_ || std::chrono::steady_clock::now() - start < loadProgressDelay_) return;
        shown = true;
        peer_->LoadProgress(path, read, size);
    };
    // The progress goes before the new text is shown, and also when the load fails.
    const auto endProgress = [&] {
        if (shown && peer_) peer_->LoadEnded();
    };
    LoadedFile file;
    try {
        file.text = LoadTextFile(path, 0, report, &file.head, &file.size);
        endProgress();
        return file;
    } catch (...) {
        endProgress();
        throw;
    }
}

void Viewer::Load(const std::function<DocumentText()>& load) {
    // load() finishes before Replace begins, so a failure it throws leaves document, selection and
    // revision as they were.
    Replace(load());
    if (OnChange) OnChange();
}

void Viewer::SetText(std::string_view text) { SetText(ByteBuffer(text)); }

void Viewer::SetText(std::string&& text) {
    if (std::memchr(text.data(), '\0', text.size())) std::erase(text, '\0');
    TakeText(DocumentBytes(std::move(text)));
}

void Viewer::SetText(ByteBuffer&& text) {
    // The null check keeps memchr off a buffer without bytes. The NULs are squeezed out in place:
    // for "A\0B" (3 bytes) remove returns bytes + 2, and the size becomes 2.
    if (char* bytes = text.MutableData(); bytes && std::memchr(bytes, '\0', text.Size()))
        text.SetSize(
            static_cast<std::size_t>(std::remove(bytes, bytes + text.Size(), '\0') - bytes));
    TakeText(DocumentBytes(std::move(text)));
}

void Viewer::TakeText(DocumentBytes text) {
    // Equal text returns before Replace, so the selection, marks, loaded head and revision all
    // survive.
    if (text.View() == document_.Bytes()) return;
    Replace(DocumentText(std::move(text)));
    if (OnChange) OnChange();
}

void Viewer::AppendText(std::string_view more, bool showEnd) {
    if (more.empty()) return;
    // Taken before the append, since the new bytes may continue this line: with 5 lines the peer
    // is told of index 4.
    const LineIndex lastLine = document_.LineCount() - 1;
    document_.Append(more);
    ++revision_;
    if (peer_) peer_->TextAppended(lastLine.get(), showEnd);
    if (OnChange) OnChange();
}

// The peer's answer comes first because topLine_ changes only in ShowLineOnTop and Replace, not
// when the peer scrolls by itself.
LineIndex Viewer::TopLine() const {
    if (peer_) return LineIndex(peer_->TopLine());
    return topLine_;
}

void Viewer::ShowLineOnTop(LineIndex line) {
    line = std::clamp(line, LineIndex(0), document_.LineCount() - 1);
    topLine_ = line;
    if (peer_) peer_->ShowLineOnTop(line.get());
}

// The peer is told last, when document, selection, marks and top line already agree, because it
// reads them from here.
void Viewer::Replace(DocumentText document) {
    document_ = std::move(document);
    loadedHead_.clear();
    ++revision_;
    anchor_ = caret_ = Position(0);
    // The hits were positions of the text that is gone.
    marks_ = {};
    topLine_ = LineIndex(0);
    if (peer_) peer_->TextReplaced();
}

Position Viewer::FindText(std::string_view pattern, Position start, std::int64_t length) const {
    return document_.Find(pattern, start, length);
}

Position Viewer::Clamp(Position p) const { return std::clamp(p, Position(0), document_.End()); }

void Viewer::SetSelStart(Position position) { SetSelection(Clamp(position), Clamp(position)); }

// With the selection starting at 10, n = 5 gives anchor 10 and caret 15, or the document's end if
// that is nearer. The anchor moves to the lower end even if the old selection ran backwards.
void Viewer::SetSelLength(std::int64_t n) {
    const Position lower = SelStart();
    SetSelection(lower, Clamp(lower + n));
}

void Viewer::SetSelection(Position anchor, Position caret, bool scrollToCaret) {
    const Position oldStart = SelStart();
    const std::int64_t oldLength = SelLength();
    anchor_ = Clamp(anchor);
    caret_ = Clamp(caret);
    // Compares ranges, not direction: going from anchor 3, caret 8 to anchor 8, caret 3 makes no
    // new offer, and an empty selection leaves the earlier one standing.
    if (SelLength() != 0 && (SelStart() != oldStart || SelLength() != oldLength))
        OfferPrimarySelection();
    if (!peer_) return;
    peer_->SelectionChanged();
    if (scrollToCaret) peer_->EnsureCaretVisible();
}

void Viewer::CopyToClipboard() const {
    if (SelLength() == 0 || !clipboard_) return;
    clipboard_->SetText(std::make_shared<const CopiedText>(
        document_.SharedBytes(), document_.Slice(SelStart(), SelLength())));
}

void Viewer::OfferPrimarySelection() {
    if (!offersPrimarySelection_ || !clipboard_) return;
    // Only the range is taken now: the text is decoded when another program asks for it.
    clipboard_->OfferSelection(
        [self = std::weak_ptr<const Viewer*>(self_), revision = revision_, start = SelStart(),
         length = SelLength()]() -> std::shared_ptr<const platform::TextSource> {
            const auto viewer = self.lock();
            // A viewer gone or a text replaced since holds the selection no more.
            if (!viewer || (*viewer)->revision_ != revision) return nullptr;
            // The matching revision is what makes start and length valid here; an append also
            // raises it, so it ends the offer as well.
            const DocumentText& document = (*viewer)->document_;
            return std::make_shared<const CopiedText>(document.SharedBytes(),
                                                      document.Slice(start, length));
        });
}

void Viewer::Refresh() {
    if (peer_) peer_->RepaintNow();
}

void Viewer::SetFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    if (peer_) peer_->SettingsChanged();
}

void Viewer::SetFontSize(int points) {
    if (points == fontSize_) return;
    fontSize_ = points;
    if (peer_) peer_->SettingsChanged();
}

void Viewer::SetWordWrap(bool wrap) {
    if (wrap == wordWrap_) return;
    wordWrap_ = wrap;
    if (peer_) peer_->SettingsChanged();
}

void Viewer::SetLineNumbers(bool shown) {
    if (shown == lineNumbers_) return;
    lineNumbers_ = shown;
    if (peer_) peer_->SettingsChanged();
}

// Unlike the settings above, marks are not compared first: each call notifies the peer.
void Viewer::SetMarks(const HitSpans& marks) {
    marks_ = marks;
    if (peer_) peer_->MarksChanged();
}

void Viewer::SetSpokenName(std::string name) {
    if (name == spokenName_) return;
    spokenName_ = std::move(name);
    if (peer_) peer_->SpokenNameChanged();
}

void Viewer::SetFocus() {
    // Counted even without a peer, so a request leaves a trace when no view can take the focus.
    ++focusRequests_;
    if (peer_) peer_->TakeFocus();
}

}  // namespace velmora
