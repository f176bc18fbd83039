#pragma once

#include <string>
#include <vector>

namespace velmora::qt {

// The program's arguments on Windows, as code page 932 bytes like every name the logic keeps:
// read from the wide command line, since main's argv holds them in the machine's ANSI code
// page, which loses what that code page lacks, and split as SplitWindowsCommandLine says.
class WindowsArguments {
  public:
    WindowsArguments();
    int Count() const { return static_cast<int>(arguments_.size()); }
    // main's argv: the arguments and a null pointer; valid while this object lives.
    char** Values() { return pointers_.data(); }

  private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};

}  // namespace velmora::qt
