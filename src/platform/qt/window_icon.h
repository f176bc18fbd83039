#pragma once

#include <QIcon>

namespace velmora::qt {

// The window's 32 × 32 icon in a few of the sixteen classic colours: a page with lines of text and a heading mark.
QIcon WindowIcon();

}  // namespace velmora::qt
