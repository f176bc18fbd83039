#pragma once

#include <QIcon>

namespace velmora::qt {

// The window's icon: the program's desktop icon, rendered at 16, 32, 48, 128 and 256 pixels
// when the program was built.
QIcon WindowIcon();

}  // namespace velmora::qt
