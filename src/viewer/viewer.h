#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/control.h"
#include "platform/viewer_peer.h"
#include "viewer/document_text.h"
#include "viewer/hit_spans.h"
#include "viewer/parallel_load.h"

namespace velmora {

// A file's text as a load read it, with its first bytes as they are on disk.
struct LoadedFile {
    DocumentText text;
    std::string head;
    // How many of the file's bytes the text was read from.
    std::uint64_t size = 0;
};

// A read-only viewer over one document text (RichEdit1, RichEdit2): the operations that the
// window's logic uses, with their contracts. Every position is a byte offset. The view on
// screen (its peer) keeps only view state and reads the document from here.
class Viewer : public platform::Control {
  public:
    Viewer(std::string name, platform::Bounds design, platform::Clipboard* clipboard);

    // Replaces the whole document with the file's content and raises OnChange. Fails with a
    // FileOpenFailure ("ﾌｧｲﾙ %s は開けません" and its cause) when the file cannot be opened; the
    // document is then unchanged. A load that takes longer than the progress delay shows its
    // progress through the peer. `progress` is told now and then how far a large file's reading
    // has come; a failure that it throws gives the load up, leaving the document unchanged too.
    void LoadFromFile(const std::string& path, const LoadProgress& progress = {});
    // The first bytes of the file that the shown document was loaded from, as they are on disk
    // (NUL bytes and line breaks as the file holds them); empty once the document is replaced
    // otherwise.
    const std::string& LoadedHead() const { return loadedHead_; }
    // The two halves of LoadFromFile, for a caller that has more to change before the text is
    // shown: the file read as LoadFromFile reads it (progress included), then shown.
    LoadedFile ReadFile(const std::string& path, const LoadProgress& progress = {});
    void TakeFile(LoadedFile file);
    // How long a load runs before its progress is shown (half a second).
    void SetLoadProgressDelay(std::chrono::milliseconds delay) { loadProgressDelay_ = delay; }
    // Replaces the whole document with the text that `load` gives and raises OnChange. When
    // `load` fails, the document is unchanged and the failure goes on to the caller.
    void Load(const std::function<DocumentText()>& load);

    // Adds bytes at the document's end (code page 932, CR LF breaks, no NUL), keeping the
    // selection and the view where they stand (with `showEnd`, the view scrolls to show the new
    // end, before the repaint), and raises OnChange. A long operation sees the text changed as
    // after a replacement.
    void AppendText(std::string_view more, bool showEnd = false);

    // A copy of the whole document text.
    std::string Text() const { return std::string(document_.Bytes()); }
    // Replaces the document and raises OnChange only when the text differs. NUL bytes are
    // dropped: the document never holds one.
    void SetText(std::string_view text);
    // The same, taking the string or the buffer over without a copy (a repair's result).
    void SetText(std::string&& text);
    void SetText(ByteBuffer&& text);
    void SetText(const char* text) { SetText(std::string_view(text)); }
    void SetText(const std::string& text) { SetText(std::string_view(text)); }
    // The text's length in bytes, a count: the text ends at Document().End().
    std::int64_t GetTextLen() const { return document_.Length(); }

    // The first occurrence within [start, start + length) on character boundaries, or
    // kNoPosition. The search is case-sensitive.
    Position FindText(std::string_view pattern, Position start, std::int64_t length) const;

    Position SelStart() const { return std::min(anchor_, caret_); }
    // Caret to the position (beyond the end means the end) with an empty selection; the view
    // scrolls by the least amount that shows it.
    void SetSelStart(Position position);
    // The number of bytes selected.
    std::int64_t SelLength() const {
        return caret_ > anchor_ ? caret_ - anchor_ : anchor_ - caret_;
    }
    // Selects n bytes from the selection's lower end; the caret goes to the other end.
    void SetSelLength(std::int64_t n);

    // Puts the selected text on the clipboard (CopiedText: the range of the document's shared
    // bytes, decoded when it is pasted, so a later text of the viewer leaves it as it was);
    // with an empty selection nothing is copied and the clipboard keeps what it held.
    void CopyToClipboard() const;
    // Whether each change to a non-empty selection is offered as the system's primary
    // selection, as the viewer on screen does; off at construction.
    void SetOffersPrimarySelection(bool offers) { offersPrimarySelection_ = offers; }
    // Invalidates the whole viewer and repaints it at once.
    void Refresh();

    // The settings of the view.
    const std::string& FontName() const { return fontName_; }
    void SetFontName(const std::string& name);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int points);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    // A margin left of the text numbers its lines; off at construction.
    bool LineNumbers() const { return lineNumbers_; }
    void SetLineNumbers(bool shown);

    // The hits that the view marks; none at construction, and none once the text is replaced.
    // They change neither the text nor the selection.
    const HitSpans& Marks() const { return marks_; }
    void SetMarks(const HitSpans& marks);
    void ClearMarks() { SetMarks({}); }

    // The document and the selection, for the view and for slicing without a copy.
    const DocumentText& Document() const { return document_; }
    // Counts the replacements of the document: a long operation sees from it that a handler
    // inside its message pump replaced the text it works on.
    std::uint64_t Revision() const { return revision_; }
    Position Anchor() const { return anchor_; }
    Position Caret() const { return caret_; }
    // Selection made by the user with the mouse or the keyboard.
    void SetSelection(Position anchor, Position caret, bool scrollToCaret = true);

    // Gives the view the keyboard focus, so that the keys scroll what was just opened.
    void SetFocus();
    // How often SetFocus was called.
    std::uint64_t FocusRequests() const { return focusRequests_; }

    // What screen readers call the view: a file name as the file system gives it, or a display
    // text.
    const std::string& SpokenName() const { return spokenName_; }
    void SetSpokenName(std::string name);

    // The line at the top of the view; a scroll that puts a line there, or as high as the text's
    // end lets it stand. Without a view on screen the line is only kept.
    LineIndex TopLine() const;
    void ShowLineOnTop(LineIndex line);
    // Whether the text's last line is in sight (always, without a view on screen), and a scroll
    // by the least amount that brings it there.
    bool EndInSight() const { return !peer_ || peer_->EndInSight(); }
    void ShowEnd() {
        if (peer_) peer_->ShowEnd();
    }

    void SetPeer(platform::ViewerPeer* peer) { peer_ = peer; }

    std::function<void()> OnChange;
    // Any mouse button released over the viewer.
    std::function<void()> OnMouseUp;

  private:
    void Replace(DocumentText document);
    // Shows `text` and raises OnChange, unless it is the text shown.
    void TakeText(DocumentBytes text);
    Position Clamp(Position p) const;
    void OfferPrimarySelection();

    DocumentText document_;
    std::string loadedHead_;
    std::uint64_t revision_ = 0;
    Position anchor_;
    Position caret_;
    LineIndex topLine_;
    std::string fontName_ = "ＭＳ Ｐゴシック";
    int fontSize_ = 9;
    bool wordWrap_ = false;
    bool lineNumbers_ = false;
    HitSpans marks_;
    platform::Clipboard* clipboard_;
    bool offersPrimarySelection_ = false;
    // What an offered selection reaches the viewer through: it may be asked for after the
    // viewer is gone.
    std::shared_ptr<const Viewer*> self_ = std::make_shared<const Viewer*>(this);
    platform::ViewerPeer* peer_ = nullptr;
    std::chrono::milliseconds loadProgressDelay_{500};
    std::uint64_t focusRequests_ = 0;
    std::string spokenName_;
};

}  // namespace velmora
