/*
 * Gathers five embedded PNG sizes into one QIcon, from which Qt picks when drawing.
 */
#include "platform/qt/window/window_icon.h"

#include <QString>

namespace velmora::qt {

QIcon WindowIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace velmora::qt
