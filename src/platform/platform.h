#pragma once

#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/file_watcher.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/shell.h"

namespace velmora::platform {

// The services of the toolkit that the window's logic uses besides its own controls.
struct Services {
    Application& app;
    Screen& screen;
    MessageBox& messageBox;
    Clipboard& clipboard;
    Shell& shell;
    FileWatcher& watcher;
};

}  // namespace velmora::platform
