#include "platform/qt/window_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace velmora::qt {

QIcon WindowIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // No antialiasing: the icon keeps to a handful of the sixteen classic colours.
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(255, 255, 224));  // the viewer's info background
    painter.drawRect(5, 2, 22, 28);
    painter.fillRect(8, 6, 4, 4, QColor(0, 0, 128));  // the heading mark
    painter.setPen(QColor(0, 0, 128));
    painter.drawLine(14, 8, 24, 8);
    painter.setPen(QColor(128, 128, 128));
    for (int y = 14; y <= 26; y += 4) painter.drawLine(8, y, y == 26 ? 18 : 24, y);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace velmora::qt
