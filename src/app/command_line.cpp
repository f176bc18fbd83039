/*
 * Turns command lines into the paths to open: SplitWindowsCommandLine cuts one string into
 * arguments, and PathArguments filters a list from which the program's name has already been
 * taken.
 */
#include "app/command_line.h"

namespace velmora {

std::vector<std::string> PathArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> paths;
    bool optionsEnded = false;
    // The arguments -v, a, --, -b give a and -b: -v is dropped silently.
    for (const std::string& argument : arguments) {
        if (optionsEnded || argument == "-" || !argument.starts_with('-'))
            paths.push_back(argument);
        else if (argument == "--")
            optionsEnded = true;
    }
    return paths;
}

std::vector<std::string> SplitWindowsCommandLine(std::string_view commandLine) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    // Without the cast, where char is signed, bytes from 0x80 up would be negative and count as
    // blanks.
    const auto isBlank = [&](std::size_t at) {
        return static_cast<unsigned char>(commandLine[at]) <= ' ';
    };
    for (;;) {
        while (i < commandLine.size() && isBlank(i)) ++i;
        if (i == commandLine.size()) return arguments;
        std::string argument;
        bool quoted = false;
        // An unclosed quote runs to the end of the line, and a bare "" yields an empty argument.
        for (; i < commandLine.size() && (quoted || !isBlank(i)); ++i) {
            if (commandLine[i] == '"')
                quoted = !quoted;
            else
                argument += commandLine[i];
        }
        arguments.push_back(std::move(argument));
    }
}

}  // namespace velmora
