#pragma once

namespace velmora::platform {

// What the file browser's widgets do when the logic changes the controls' state; the widgets
// read the entries back from the controls.
class BrowserControlPeer {
public:
    virtual ~BrowserControlPeer() = default;
    // The entries were rebuilt (and the selection with them).
    virtual void EntriesChanged() = 0;
    // The entries were read again for what changed on disk: the rows stand where they stood,
    // the selection (perhaps moved to another row) is not scrolled to.
    virtual void EntriesUpdated() { EntriesChanged(); }
    virtual void ItemIndexChanged() = 0;
    // The note below the entries changed (the file list's).
    virtual void NoteChanged() {}
};

}  // namespace velmora::platform
