/*
 * Turns the process's UTF-16 command line into code page 932 strings and a null-terminated,
 * argv-style pointer list.
 */
#include "platform/qt/windows_arguments.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "platform/wide_names.h"

namespace velmora::qt {

WindowsArguments::WindowsArguments() {
    int count = 0;
    if (LPWSTR* wideArguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) arguments_.push_back(wide::ToCp932(wideArguments[i]));
        LocalFree(wideArguments);
    }
    // Pointers are taken only after the last push_back, which could move the strings.
    for (std::string& argument : arguments_) pointers_.push_back(argument.data());
    pointers_.push_back(nullptr);
}

}  // namespace velmora::qt
