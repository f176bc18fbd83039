#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::qt {

// The command line read as the desktop expects: "--help" and "--version" print to standard
// output and end the program with exit code 0, an unknown option is an error, and "--" ends
// the options, the toolkit's own (-platform, -style...) included.
class CommandLineOptions {
public:
    CommandLineOptions(int argc, char** argv);
    CommandLineOptions(const CommandLineOptions&) = delete;
    CommandLineOptions& operator=(const CommandLineOptions&) = delete;

    // Before the application object exists: prints the help or the version when the command
    // line asks for it and ends the program; needs no display. Returns otherwise.
    void AnswerHelpOrVersion() const;
    // Before the application object exists: whether every option before "--" is one that the
    // toolkit takes; an unknown one is reported on standard error, as PathArguments reports it,
    // so that a mistyped option needs no display either.
    bool CheckOptionsBeforeTheToolkit() const;

    // The count and the array to hand to the application object, which takes its options out
    // of them: the arguments before "--". Both stay valid while this object lives.
    int& ToolkitArgumentCount() { return toolkitCount_; }
    char** ToolkitArguments() { return toolkitArguments_.data(); }

    // Once the application object took its options: the path arguments as bytes, or nothing
    // after an unknown option, which is reported on standard error.
    std::optional<std::vector<std::string>> PathArguments() const;

private:
    std::vector<char*> arguments_;
    std::vector<char*> toolkitArguments_;
    int toolkitCount_ = 0;
};

}  // namespace velmora::qt
