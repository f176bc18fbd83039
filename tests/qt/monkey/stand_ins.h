#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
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
    // A box that asks for a text (the line to go to) gets answers in turn from a few that a
    // person types, good and bad; after two refusals it is cancelled.
    std::optional<std::string> AskText(
        const std::string& caption, const std::string& prompt,
        const std::function<std::string(const std::string&)>& refusal) override {
        static const char* const answers[] = {"1", "0", "x", "１２", "-3", "", "99999999999", "2"};
        for (int tries = 0; tries < 2; ++tries) {
            const std::string answer = answers[answersGiven_++ % std::size(answers)];
            const std::string word = refusal(answer);
            asked.push_back(caption + ": " + prompt + ": \"" + answer + "\"" +
                            (word.empty() ? "" : " refused: " + word));
            if (word.empty()) return answer;
        }
        return std::nullopt;
    }
    std::vector<ShownBox> shown;
    // The boxes that asked for a text: what they said, what was typed, what they answered.
    std::vector<std::string> asked;

  private:
    std::size_t answersGiven_ = 0;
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
