#pragma once

#include <cstdint>
#include <string>

namespace velmora::platform {

// What a text view on screen does when the viewer's state changes. The view reads the document,
// the selection and the settings back from the viewer.
class ViewerPeer {
  public:
    virtual ~ViewerPeer() = default;
    // The whole text was replaced: drop what was laid out.
    virtual void TextReplaced() = 0;
    // Bytes were added at the text's end, from line `firstChanged` on (which may have grown): the
    // view stands where it stood, or with `showEnd` scrolls by the least amount that brings the
    // text's last line into sight.
    virtual void TextAppended(std::int64_t /*firstChanged*/, bool /*showEnd*/) { TextReplaced(); }
    // Whether the text's last line is in sight.
    virtual bool EndInSight() const { return true; }
    // Scrolls so that the text's last line is in sight, by the least amount.
    virtual void ShowEnd() {}
    // The line at the top of the view, and a scroll that puts a line there (or as high as the
    // text's end lets it stand).
    virtual std::int64_t TopLine() const { return 0; }
    virtual void ShowLineOnTop(std::int64_t /*line*/) {}
    virtual void SelectionChanged() = 0;
    // Scroll by the least amount that brings the caret into sight.
    virtual void EnsureCaretVisible() = 0;
    // Invalidate the whole view and repaint it at once.
    virtual void RepaintNow() = 0;
    // Face, size or wrapping changed: lay the text out anew.
    virtual void SettingsChanged() = 0;
    // The hits to mark changed; called once per hit while a search fills its list, so a peer
    // only takes note and repaints later.
    virtual void MarksChanged() {}
    // A long load of the file at `path` has read `read` of its `size` bytes: show it at once,
    // painting directly, since no message is dispatched during a load.
    virtual void LoadProgress(const std::string& /*path*/, std::uint64_t /*read*/,
                              std::uint64_t /*size*/) {}
    // The load whose progress was shown has ended, well or not.
    virtual void LoadEnded() {}
    // The keys go to the view from now on (when its window is active).
    virtual void TakeFocus() {}
    // The name by which screen readers call the view changed.
    virtual void SpokenNameChanged() {}
};

}  // namespace velmora::platform
