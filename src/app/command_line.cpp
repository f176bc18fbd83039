/*
 * Filters the arguments in one pass, keeping their order and any duplicates.
 */
#include "app/command_line.h"

namespace velmora {

std::vector<std::string> PathArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> paths;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // Testing the flag first keeps a second "--" as a path.
        if (optionsEnded || argument == "-" || !argument.starts_with('-'))
            paths.push_back(argument);
        else if (argument == "--")
            optionsEnded = true;
    }
    return paths;
}

}  // namespace velmora
