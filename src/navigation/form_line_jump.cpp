// The Edit menu's jump to a line by its number.
#include <variant>

#include "app/form1.h"
#include "navigation/headings.h"
#include "navigation/line_number_input.h"

namespace velmora {

void TForm1::GoToLine1Click() {
    const std::int64_t lines = RichEdit1.Document().LineCount().get();
    const std::uint64_t revision = RichEdit1.Revision();
    std::optional<LineIndex> line;
    const auto answer = services_.messageBox.AskText(
        "指定行へ移動", LineNumberPrompt(lines), [&](const std::string& typed) {
            auto read = ReadLineNumber(typed, lines);
            if (const auto* refusal = std::get_if<std::string>(&read)) return *refusal;
            line = std::get<LineIndex>(read);
            return std::string();
        });
    // A text that replaced the shown one while the box was open has lines of its own.
    if (!answer || !line || RichEdit1.Revision() != revision) return;
    JumpTo(RichEdit1, RichEdit1.Document().LineStart(*line));
}

}  // namespace velmora
