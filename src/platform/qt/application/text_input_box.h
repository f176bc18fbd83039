#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace velmora::qt {

// The modal box of MessageBox::AskText: a prompt, a field, the word that refused the last
// answer, OK and Cancel. Texts are UTF-8.
std::optional<std::string> AskInTextBox(
    QWidget* parent, const std::string& caption, const std::string& prompt,
    const std::function<std::string(const std::string&)>& refusal);

}  // namespace velmora::qt
