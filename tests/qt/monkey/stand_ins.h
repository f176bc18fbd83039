#pragma once

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/shell.h"
#include "qt/monkey/known_messages.h"

namespace velmora::monkey {

// The message boxes: recorded instead of shown, since a modal box would wait for a person.
class RecordingMessageBox final : public platform::MessageBox {
  public:
    void ShowError(const std::string& caption, const std::string& text) override {
        shown.push_back({true, caption, text});
    }
    void ShowMessage(const std::string& caption, const std::string& text) override {
        shown.push_back({false, caption, text});
    }
    std::vector<ShownBox> shown;
};

// The launcher and the calculator of the Help menu: what they were asked to start is recorded,
// and nothing is started.
class RecordingShell final : public platform::Shell {
  public:
    void OpenWithAssociatedApplication(const std::string& path) override { opened.push_back(path); }
    void StartProgram(const std::string& program) override { started.push_back(program); }
    std::vector<std::string> opened;
    std::vector<std::string> started;
};

}  // namespace velmora::monkey
