#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/form1.h"
#include "platform/qt/application/handler_guard.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/application/qt_application.h"
#include "support/fake_platform.h"

namespace velmora::qt {

// A form on the in-memory services with its main window, which Show() puts on screen.
class WindowTest : public ::testing::Test {
  protected:
    ~WindowTest() override { delete window; }

    void Show() {
        window->show();
        QCoreApplication::processEvents();
    }

    testing::FakePlatform platform;
    TForm1 form{platform.Services(), {}};
    QtApplication app;
    testing::FakeMessageBox box;
    HandlerGuard guard{app, box};
    MainWindow* window = new MainWindow(form, guard);
};

}  // namespace velmora::qt
