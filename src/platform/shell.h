#pragma once

#include <string>

namespace velmora::platform {

// Programs started by the window; none is waited for and no result is examined.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens the file with the application the system associates with it.
    virtual void OpenWithAssociatedApplication(const std::string& path) = 0;
    // Starts the program detached, without a shell and without arguments.
    virtual void StartProgram(const std::string& program) = 0;
};

}  // namespace velmora::platform
