#include "platform/qt/window/window_icon.h"

#include <gtest/gtest.h>

#include <QImage>

namespace velmora::qt {
namespace {

// The pictures rendered from the desktop icon at build time are in the program, and each
// size is a real picture of that size.
TEST(WindowIconTest, HoldsTheDesktopIconAtEverySize) {
    const QIcon icon = WindowIcon();
    for (int size : {16, 32, 48, 128, 256}) {
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(image.size(), QSize(size, size)) << size;
        // The page's light background at its centre.
        EXPECT_EQ(image.pixelColor(size / 2, size * 3 / 4).alpha(), 255) << size;
    }
    EXPECT_EQ(icon.availableSizes().size(), 5);
}

}  // namespace
}  // namespace velmora::qt
