#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <vector>

#include "platform/qt/handler_guard.h"
#include "platform/qt/lazy_text_mime_data.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_services.h"
#include "platform/screen.h"
#include "support/fake_platform.h"

namespace velmora::qt {
namespace {

using Clock = std::chrono::steady_clock;

// Leaves nothing queued from earlier tests.
void Drain() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

TEST(QtApplicationTest, PumpingWithNothingQueuedReportsNothing) {
    QtApplication app;
    Drain();
    const auto end = Clock::now() + std::chrono::milliseconds(30);
    long calls = 0;
    while (Clock::now() < end) {
        ASSERT_FALSE(app.ProcessMessages()) << "call " << calls;
        ++calls;
    }
}

TEST(QtApplicationTest, DispatchesQueuedEventsAtMostEveryFewMilliseconds) {
    QtApplication app;
    Drain();
    // An event is always waiting; the pumps that take one are spaced by the throttle.
    QObject receiver;
    int posted = 0;
    int ran = 0;
    std::vector<Clock::time_point> dispatches;
    const auto start = Clock::now();
    while (dispatches.size() < 5 && Clock::now() - start < std::chrono::seconds(5)) {
        if (ran == posted) {
            QMetaObject::invokeMethod(
                &receiver, [&] { ++ran; }, Qt::QueuedConnection);
            ++posted;
        }
        if (app.ProcessMessages()) dispatches.push_back(Clock::now());
    }
    ASSERT_EQ(dispatches.size(), 5u);
    for (std::size_t i = 1; i < dispatches.size(); ++i)
        EXPECT_GE(dispatches[i] - dispatches[i - 1], std::chrono::milliseconds(4));
    EXPECT_EQ(ran, static_cast<int>(dispatches.size()));
}

TEST(QtApplicationTest, TerminateEndsTheLoopWithExitCodeZero) {
    QtApplication app;
    QTimer::singleShot(0, [&] { app.Terminate(); });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(app.Terminating());
}

TEST(QtApplicationTest, ALookForExitLetsATerminationThroughAndReportsIt) {
    QtApplication app;
    QTimer::singleShot(0, [&] { app.Terminate(); });
    const auto end = Clock::now() + std::chrono::seconds(5);
    bool terminating = false;
    while (!terminating && Clock::now() < end) terminating = app.LookForExit();
    EXPECT_TRUE(terminating);
    Drain();
}

// Records which of a press, a key and a close reach the object it watches.
class EventRecorder final : public QObject {
  public:
    explicit EventRecorder(QObject& watched) { watched.installEventFilter(this); }
    std::vector<QEvent::Type> seen;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Close)
            seen.push_back(type);
        return false;
    }
};

TEST(QtApplicationTest, ALookForExitDropsTheUsersInputAndLetsACloseThrough) {
    QtApplication app;
    QWidget widget;
    EventRecorder recorder(widget);
    const auto postInput = [&] {
        QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1),
                                                             QPointF(1, 1), Qt::LeftButton,
                                                             Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&widget,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    };
    postInput();
    QCoreApplication::postEvent(&widget, new QCloseEvent);
    EXPECT_FALSE(app.LookForExit());
    EXPECT_EQ(recorder.seen, (std::vector<QEvent::Type>{QEvent::Close}));

    // Outside the look the input arrives as ever.
    recorder.seen.clear();
    postInput();
    Drain();
    EXPECT_EQ(recorder.seen, (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::KeyPress}));
}

TEST(QtApplicationTest, TerminateBeforeTheLoopStartsEndsItAtOnce) {
    QtApplication app;
    app.Terminate();
    // A loop started now would never see the quit: Run must not start it.
    bool loopRan = false;
    QTimer::singleShot(0, [&] { loopRan = true; });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(loopRan);
    Drain();
}

TEST(QtApplicationTest, AHandlerThatTakesTheQuitInItsPumpRunsToItsEnd) {
    QtApplication app;
    testing::FakeMessageBox box;
    const HandlerGuard guard(app, box);
    bool handlerFinished = false;
    bool quitSeenInside = false;
    QTimer::singleShot(0, [&] {
        guard([&] {
            QTimer::singleShot(0, [&] { guard([&] { app.Terminate(); }); });
            const auto end = Clock::now() + std::chrono::milliseconds(30);
            while (Clock::now() < end)
                if (app.ProcessMessages())
                    quitSeenInside = app.Terminating() || quitSeenInside;
            handlerFinished = true;
        });
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(quitSeenInside);
    EXPECT_TRUE(handlerFinished);
}

TEST(QtApplicationTest, TheWindowIsDestroyedOnlyOnceNoHandlerRunsOnIt) {
    QtApplication app;
    testing::FakeMessageBox box;
    const HandlerGuard guard(app, box);
    QPointer<QWidget> window = new QWidget;
    app.SetMainWindow(window);
    bool aliveAfterNestedExit = false;
    QTimer::singleShot(0, [&] {
        guard([&] {
            // The exit command chosen inside this handler's pump.
            QTimer::singleShot(0, [&] {
                guard([&] {
                    app.DestroyMainWindowLater();
                    app.Terminate();
                });
            });
            const auto end = Clock::now() + std::chrono::milliseconds(30);
            while (Clock::now() < end) app.ProcessMessages();
            aliveAfterNestedExit = !window.isNull();
        });
    });
    app.Run();
    Drain();
    EXPECT_TRUE(aliveAfterNestedExit);
    EXPECT_TRUE(window.isNull());
    delete window.data();
}

TEST(QtScreenTest, TheHourglassIsOneOverrideThatDefaultRemoves) {
    QtScreen screen;
    screen.SetCursor(platform::crHourGlass);
    screen.SetCursor(platform::crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(screen.Cursor(), platform::crHourGlass);
    screen.SetCursor(platform::crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(screen.Cursor(), platform::crDefault);
}

TEST(QtClipboardTest, CopiedTextReachesTheSystemClipboard) {
    QtClipboard clipboard;
    clipboard.SetText(u"日本\n語");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("日本\n語"));
}

TEST(QtClipboardTest, AnOfferedSelectionIsMadeOnlyWhenAProgramAsksForIt) {
    int made = 0;
    LazyTextMimeData data([&] {
        ++made;
        return std::u16string(u"選択");
    });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(data.hasText());
    EXPECT_EQ(data.text(), QString::fromUtf8("選択"));
    EXPECT_EQ(data.data(QStringLiteral("text/plain")), QByteArray("選択"));
    EXPECT_TRUE(data.data(QStringLiteral("text/html")).isEmpty());
    EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace velmora::qt
