#pragma once

#include <string>

namespace velmora {

// The viewer's text at start, in code page 932 with CR LF after every line.
std::string WelcomeText();

}  // namespace velmora
