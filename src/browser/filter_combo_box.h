#pragma once

#include <string>
#include <vector>

#include "platform/browser_peers.h"
#include "platform/control.h"

namespace velmora {

class FileListBox;

// The file-type filter box: entries of a description and a mask list, held as one filter
// string "description|masks|description|masks...".
class FilterComboBox : public platform::Control {
public:
    using Control::Control;

    void SetFileList(FileListBox* fileList) { fileList_ = fileList; }

    const std::string& Filter() const { return filter_; }
    // A string that differs (ignoring the case of A to Z) is stored, the entries rebuilt, entry 1
    // selected and applied.
    void SetFilter(const std::string& filter);

    std::size_t Count() const { return descriptions_.size(); }
    const std::string& Description(std::size_t i) const { return descriptions_.at(i); }
    const std::string& MaskList(std::size_t i) const { return masks_.at(i); }
    int ItemIndex() const { return itemIndex_; }

    // The user picks an entry: it is applied; no handler of the window runs.
    void UserPick(int index);

    void SetPeer(platform::BrowserControlPeer* peer) { peer_ = peer; }

private:
    void Apply();

    std::string filter_;
    std::vector<std::string> descriptions_;
    std::vector<std::string> masks_;
    int itemIndex_ = -1;
    FileListBox* fileList_ = nullptr;
    platform::BrowserControlPeer* peer_ = nullptr;
};

}  // namespace velmora
