#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/view/font_substitutes.h"

// The widget tests run headless; the test environment chooses the offscreen platform (CTest
// sets it, and a direct run of this binary gets it here).
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velmora::qt::RegisterFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
