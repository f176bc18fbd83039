#pragma once

#include <QPoint>
#include <QSize>

namespace velmora::qt {

// Where a window of `window` outer size stands centred on a screen of `screen` size: each
// half of the difference rounded toward zero, and 0 when the window is larger than the screen.
inline QPoint CentredOrigin(QSize screen, QSize window) {
    const int left = (screen.width() - window.width()) / 2;
    const int top = (screen.height() - window.height()) / 2;
    return QPoint(left < 0 ? 0 : left, top < 0 ? 0 : top);
}

}  // namespace velmora::qt
