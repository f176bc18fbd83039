/*
 * Checks how a URL becomes a local path, and how a widget with a drop target answers drag and drop
 * events. The first test calls LocalPathOf directly. The others share a fixture that installs a
 * DropTarget, builds events by hand and sends them synchronously, so acceptance and drop action
 * can be read from the event afterwards. The dropped items reach the handler later, when the event
 * loop runs, so a test has to call processEvents before it judges what was delivered.
 */
#include "platform/qt/window/drop_target.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <memory>

namespace velmora::qt {
namespace {

TEST(DropTargetTest, AnAddressIsLocalOnlyForAFileOnThisMachine) {
    struct Case {
        const char* url;
        std::optional<std::string> path;
    };
    // std::nullopt marks an address without a local path: another host, or a scheme other than
    // file. Percent escapes are decoded, so "my%20notes/100%25.txt" ends as "my notes" and
    // "100%.txt".
    const Case cases[] = {
#if defined(_WIN32)
        // Windows paths, with names in code page 932.
        {"file:///C:/docs/a.txt", "C:\\docs\\a.txt"},
        {"file://localhost/C:/docs/a.txt", "C:\\docs\\a.txt"},
        {"file:///C:/docs/my%20notes/100%25.txt", "C:\\docs\\my notes\\100%.txt"},
        {"file:///C:/docs/%E6%97%A5.txt", "C:\\docs\\\x93\xFA.txt"},
#else
        {"file:///docs/a.txt", "/docs/a.txt"},
        {"file://localhost/docs/a.txt", "/docs/a.txt"},
        {"file:///docs/my%20notes/100%25.txt", "/docs/my notes/100%.txt"},
        // A Shift-JIS name, not valid UTF-8, keeps its bytes.
        {"file:///docs/%8C%A9.txt", "/docs/\x8C\xA9.txt"},
        {"file:///docs/%E6%97%A5.txt", "/docs/\xE6\x97\xA5.txt"},
#endif
        {"file://server/share/a.txt", std::nullopt},
        {"https://example.org/a.txt", std::nullopt},
        {"smb://server/share/a.txt", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalPathOf(QUrl(QString::fromLatin1(c.url))), c.path) << c.url;
}

#if defined(_WIN32)
const std::string kDropped = "C:\\docs\\a.txt";
#else
const std::string kDropped = "/docs/a.txt";
#endif

class DropTargetEvents : public ::testing::Test {
  protected:
    DropTargetEvents() {
        // Each call of the handler is stored as a vector of its own, so one delivery of two items
        // differs from two deliveries.
        new DropTarget(widget, [this](const std::vector<platform::DroppedItem>& items) {
            delivered.push_back(items);
        });
        // The order matters: files begins with a local file and is accepted, while web begins with
        // a web address and is refused although a file follows.
        files.setUrls({QUrl::fromLocalFile(QString::fromStdString(kDropped)),
                       QUrl(QStringLiteral("https://example.org/"))});
        text.setText(QStringLiteral("plain text"));
        web.setUrls({QUrl(QStringLiteral("https://example.org/a.txt")),
                     QUrl(QStringLiteral("file:///docs/a.txt"))});
    }
    // Sends a drag or drop event of that kind to the widget; returns the event afterwards.
    std::unique_ptr<QDropEvent> Send(QEvent::Type type, const QMimeData& data,
                                     Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction) {
        // QWidget handles a DragEnter as a QDragEnterEvent, so that type needs the derived class;
        // a drop is a plain QDropEvent.
        std::unique_ptr<QDropEvent> event;
        if (type == QEvent::DragEnter)
            event = std::make_unique<QDragEnterEvent>(QPoint(5, 5), offered, &data, Qt::LeftButton,
                                                      Qt::NoModifier);
        else
            event = std::make_unique<QDropEvent>(QPointF(5, 5), offered, &data, Qt::LeftButton,
                                                 Qt::NoModifier, type);
        // The move is preset whenever it is offered, so a CopyAction found afterwards was set by
        // the target.
        event->setDropAction(offered & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction);
        QCoreApplication::sendEvent(&widget, event.get());
        return event;
    }

    QWidget widget;
    QMimeData files, text, web;
    std::vector<std::vector<platform::DroppedItem>> delivered;
};

TEST_F(DropTargetEvents, AcceptsAddressesAsACopyEvenWhenAMoveIsOffered) {
    EXPECT_TRUE(widget.acceptDrops());
    const auto enter = Send(QEvent::DragEnter, files);
    EXPECT_TRUE(enter->isAccepted());
    EXPECT_EQ(enter->dropAction(), Qt::CopyAction);
    const auto drop = Send(QEvent::Drop, files);
    EXPECT_TRUE(drop->isAccepted());
    EXPECT_EQ(drop->dropAction(), Qt::CopyAction);
}

TEST_F(DropTargetEvents, RefusesTextAWebAddressAndADragThatCannotBeCopied) {
    EXPECT_FALSE(Send(QEvent::DragEnter, text)->isAccepted());
    EXPECT_FALSE(Send(QEvent::DragEnter, web)->isAccepted());
    // The same files are refused once a move is the sole action offered.
    EXPECT_FALSE(Send(QEvent::DragEnter, files, Qt::MoveAction)->isAccepted());
    EXPECT_FALSE(Send(QEvent::Drop, text)->isAccepted());
    EXPECT_FALSE(Send(QEvent::Drop, web)->isAccepted());
    // Without this pump the list would be empty even if a delivery were waiting.
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(DropTargetEvents, HandsTheItemsOnOnceTheDropIsOver) {
    Send(QEvent::DragEnter, files);
    Send(QEvent::Drop, files);
    EXPECT_TRUE(delivered.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_EQ(delivered[0].size(), 2u);
    EXPECT_EQ(delivered[0][0].localPath, kDropped);
    // The web address is handed on too, as an item without a local path.
    EXPECT_EQ(delivered[0][1].localPath, std::nullopt);
}

}  // namespace
}  // namespace velmora::qt
