/*
 * Keeps the process's command line as CP932 strings together with an argv-style array that points
 * into them.
 */
#include "platform/qt/application/windows_arguments.h"

#include <windows.h>

#include "app/command_line.h"
#include "platform/wide_names.h"

namespace velmora::qt {

WindowsArguments::WindowsArguments() {
    arguments_ = SplitWindowsCommandLine(wide::ToCp932(GetCommandLineW()));
    // Pointers are taken only once arguments_ is complete, since growing it could move the
    // strings.
    for (std::string& argument : arguments_) pointers_.push_back(argument.data());
    pointers_.push_back(nullptr);
}

}  // namespace velmora::qt
