#include "app/command_line.h"

namespace velmora {

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (char c : commandLine) {
        const bool separator = static_cast<unsigned char>(c) <= ' ';
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (separator && !quoted) {
            if (inArgument) arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current.push_back(c);
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(current);
    return arguments;
}

}  // namespace velmora
