#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <memory>
#include <string>
#include <utility>

#include "platform/qt/view/text_view.h"
#include "viewer/cp932.h"
#include "viewer/viewer.h"

namespace velmora::qt {

// Anchor and caret.
using Selection = std::pair<Position, Position>;

// A shown TextView over a Viewer with the given text.
class TextViewTest : public ::testing::Test {
protected:
    void Show(const std::string& text, int width = 400, int height = 300) {
        viewer.SetText(text);
        // One view per viewer: the old one lets go of the viewer before the new one takes it.
        view.reset();
        view = std::make_unique<TextView>(viewer);
        view->resize(width, height);
        view->show();
        QCoreApplication::processEvents();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(view.get(), &event);
    }
    static std::string Sjis(const std::string& utf8) { return *cp932::EncodeUtf8(utf8); }
    // Lines "line 0" to "line <count - 1>", each followed by CR LF.
    static std::string NumberedLines(int count, const std::string& tail = {}) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + tail + "\r\n";
        return text;
    }

    Viewer viewer{"RichEdit1", {1, 1, 348, 342}, nullptr};
    std::unique_ptr<TextView> view;
};

}  // namespace velmora::qt
