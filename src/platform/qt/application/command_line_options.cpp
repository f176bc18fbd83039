#include "platform/qt/application/command_line_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "app/command_line.h"

namespace velmora::qt {
namespace {

constexpr std::string_view kEndOfOptions = "--";

void Describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "A read-only viewer for Japanese plain-text files in Shift-JIS (code page 932).\n"
        "A file argument opens that file; a folder argument shows that folder in the file "
        "browser. Velmora never writes a file."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("path"),
                                 QStringLiteral("The file or folder to open."),
                                 QStringLiteral("[path]"));
}

// The toolkit's own options (QGuiApplication's, QApplication's and the X11 platform's), which
// it takes out of the arguments when the application object is made. Those of the first list
// take a value, as the next argument or after "=".
// clang-format off
constexpr std::string_view kToolkitOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger",
    "dialogs", "fontengine", "title", "name", "icon", "visual", "ncols", "cmap", "im", "inputstyle",
    "fn", "font", "bg", "background", "fg", "foreground", "btn", "button"};
constexpr std::string_view kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                              "testability", "qdevel"};
// clang-format on

bool IsListed(std::string_view name, const auto& list) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

QStringList Decoded(char* const* arguments, int count) {
    QStringList decoded;
    for (int i = 0; i < count; ++i) decoded.append(QString::fromLocal8Bit(arguments[i]));
    return decoded;
}

}  // namespace

CommandLineOptions::CommandLineOptions(int argc, char** argv) : arguments_(argv, argv + argc) {
    const auto end = std::find_if(arguments_.begin(), arguments_.end(),
                                  [](const char* argument) { return argument == kEndOfOptions; });
    toolkitArguments_.assign(arguments_.begin(), end);
    toolkitCount_ = static_cast<int>(toolkitArguments_.size());
    // The toolkit's own arrays end with a null pointer, as main's argv does.
    toolkitArguments_.push_back(nullptr);
}

void CommandLineOptions::AnswerHelpOrVersion() const {
    QCommandLineParser parser;
    Describe(parser);
    // The toolkit's options are still in the list here and count as unknown; only the
    // informational options matter at this point.
    parser.parse(Decoded(arguments_.data(), static_cast<int>(arguments_.size())));
    for (const char* option : {"version", "help", "help-all"}) {
        if (!parser.isSet(QString::fromLatin1(option))) continue;
        int count = 1;
        char* name = arguments_.empty() ? nullptr : arguments_.front();
        char fallback[] = "velmora";
        char* program[] = {name ? name : fallback, nullptr};
        // Prints to standard output and ends the program with exit code 0.
        QCoreApplication application(count, program);
        parser.process(QStringList{QString::fromLocal8Bit(program[0]),
                                   QStringLiteral("--") + QString::fromLatin1(option)});
    }
}

bool CommandLineOptions::CheckOptionsBeforeTheToolkit() const {
    for (std::size_t i = 1; i + 1 < toolkitArguments_.size(); ++i) {
        const std::string_view argument = toolkitArguments_[i];
        if (argument.size() < 2 || argument[0] != '-') continue;
        // The toolkit takes "-name" and "--name" alike.
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool valueGiven = equals != std::string_view::npos;
        name = name.substr(0, equals);
        if (IsListed(name, kToolkitOptionsWithValue)) {
            if (!valueGiven) ++i;
            continue;
        }
        if (IsListed(name, kToolkitFlags)) continue;
        // Not the toolkit's, and help and version are answered already: the parser's own
        // report of the unknown option.
        QCommandLineParser parser;
        Describe(parser);
        parser.parse(QStringList{QStringLiteral("velmora"), QString::fromLocal8Bit(argument.data())});
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(parser.errorText()));
        return false;
    }
    return true;
}

std::optional<std::vector<std::string>> CommandLineOptions::PathArguments() const {
    // What the toolkit left, then "--" and what follows it.
    std::vector<std::string> remaining(toolkitArguments_.begin() + (toolkitCount_ > 0 ? 1 : 0),
                                       toolkitArguments_.begin() + toolkitCount_);
    remaining.insert(remaining.end(), arguments_.begin() + (toolkitArguments_.size() - 1),
                     arguments_.end());
    QCommandLineParser parser;
    Describe(parser);
    QStringList decoded{QCoreApplication::applicationFilePath()};
    for (const std::string& argument : remaining)
        decoded.append(QString::fromLocal8Bit(argument.c_str()));
    if (!parser.parse(decoded)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(parser.errorText()));
        return std::nullopt;
    }
    return velmora::PathArguments(remaining);
}

}  // namespace velmora::qt
