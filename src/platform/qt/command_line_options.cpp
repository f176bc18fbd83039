/*
 * Splits the command line between the Qt toolkit and the viewer. The constructor gives the toolkit
 * a null-terminated copy of what stands before the first "--" and keeps the full list beside it.
 * AnswerHelpOrVersion works on the full list and creates a short-lived application of its own only
 * if it finds an informational option. PathArguments joins what is still counted in the toolkit's
 * copy with the untouched tail from "--" on, and checks the result before handing it over. Only
 * pointers are copied, so argv's strings must outlive the object.
 */
#include "platform/qt/command_line_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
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

QStringList Decoded(char* const* arguments, int count) {
    QStringList decoded;
    for (int i = 0; i < count; ++i) decoded.append(QString::fromLocal8Bit(arguments[i]));
    return decoded;
}

}  // namespace

CommandLineOptions::CommandLineOptions(int argc, char** argv) : arguments_(argv, argv + argc) {
    // For "velmora -style fusion -- -x" this stops at index 3, so the toolkit gets three arguments
    // and never sees "-x". Without a "--" it gets the whole list.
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
    // The order decides when several are given: version is answered before help.
    for (const char* option : {"version", "help", "help-all"}) {
        if (!parser.isSet(QString::fromLatin1(option))) continue;
        int count = 1;
        char* name = arguments_.empty() ? nullptr : arguments_.front();
        char fallback[] = "velmora";
        char* program[] = {name ? name : fallback, nullptr};
        // Prints to standard output and ends the program with exit code 0.
        QCoreApplication application(count, program);
        // process() ends the program with an error on an unknown option, so it gets a list with
        // just the program name and the one option found, not the user's full line.
        parser.process(QStringList{QString::fromLocal8Bit(program[0]),
                                   QStringLiteral("--") + QString::fromLatin1(option)});
    }
}

std::optional<std::vector<std::string>> CommandLineOptions::PathArguments() const {
    // What the toolkit left, then "--" and what follows it.
    std::vector<std::string> remaining(toolkitArguments_.begin() + (toolkitCount_ > 0 ? 1 : 0),
                                       toolkitArguments_.begin() + toolkitCount_);
    // The size less its closing null is the index of "--" in arguments_, or the end if there is
    // none: 4 - 1 = 3 in the example above. toolkitCount_ would not do, as it falls when the
    // toolkit takes out its own options.
    remaining.insert(remaining.end(), arguments_.begin() + (toolkitArguments_.size() - 1),
                     arguments_.end());
    QCommandLineParser parser;
    Describe(parser);
    // The parser skips the first element as the program name, which `remaining` no longer has;
    // without this one the first path would be lost.
    QStringList decoded{QCoreApplication::applicationFilePath()};
    for (const std::string& argument : remaining)
        decoded.append(QString::fromLocal8Bit(argument.c_str()));
    if (!parser.parse(decoded)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(parser.errorText()));
        // No value means a bad option, already reported; an empty list would mean that no path was
        // given.
        return std::nullopt;
    }
    return velmora::PathArguments(remaining);
}

}  // namespace velmora::qt
