/*
 * Turns a step of a run into one line of text and such a line back into a step. Both directions
 * look verbs up in the same name table, so a verb needs an entry there to be written or read.
 * ParseStep takes a line apart in the order in which ToText writes it: delay, verb, target,
 * numbers, and the word behind the bar.
 */
#include "qt/monkey/steps.h"

#include <array>
#include <sstream>
#include <utility>

namespace velmora::monkey {
namespace {

constexpr std::array<std::pair<Verb, const char*>, 14> kVerbNames = {{
    {Verb::Key, "key"},
    {Verb::Type, "type"},
    {Verb::Click, "click"},
    {Verb::DoubleClick, "dclick"},
    {Verb::Drag, "drag"},
    {Verb::Wheel, "wheel"},
    {Verb::Row, "row"},
    {Verb::Menu, "menu"},
    {Verb::Button, "button"},
    {Verb::Search, "search"},
    {Verb::Resize, "resize"},
    {Verb::Close, "close"},
    {Verb::Wait, "wait"},
    {Verb::Write, "write"},
}};

}  // namespace

std::string ToText(const Step& step) {
    std::ostringstream line;
    if (step.Queued()) line << '@' << step.delayMs << ' ';
    for (const auto& [verb, name] : kVerbNames)
        if (verb == step.verb) line << name;
    // An empty target still needs its place on the line: without "-" the first number would be
    // read back as the target.
    line << ' ' << (step.target.empty() ? "-" : step.target);
    for (int number : step.numbers) line << ' ' << number;
    if (!step.word.empty() || step.verb == Verb::Type || step.verb == Verb::Search)
        line << " | " << step.word;
    return line.str();
}

std::optional<Step> ParseStep(std::string_view line) {
    // The first bar splits the line, so the word may hold " | " itself.
    const std::size_t bar = line.find(" | ");
    const std::string head(line.substr(0, bar));
    std::istringstream fields(head);
    std::string first;
    if (!(fields >> first) || first[0] == '#') return std::nullopt;
    Step step;
    if (first[0] == '@') {
        try {
            step.delayMs = std::stoi(first.substr(1));
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (!(fields >> first)) return std::nullopt;
    }
    bool known = false;
    for (const auto& [verb, name] : kVerbNames) {
        if (first == name) {
            step.verb = verb;
            known = true;
        }
    }
    if (!known) return std::nullopt;
    // The close box has no target; "-" may stand for it.
    if (!(fields >> step.target))
        return step.verb == Verb::Close ? std::optional<Step>(step) : std::nullopt;
    if (step.target == "-" && (step.verb == Verb::Close || step.verb == Verb::Wait))
        step.target.clear();
    for (int number; fields >> number;) step.numbers.push_back(number);
    // The loop ends at the first field that is no number: "10 20" reaches the end, "10 x" stops at
    // x and the line is refused.
    if (!fields.eof()) return std::nullopt;
    if (bar != std::string_view::npos) step.word = std::string(line.substr(bar + 3));
    return step;
}

}  // namespace velmora::monkey
