/*
 * Exercises the Qt services behind the application: the message loop and its pump, the guard
 * around handlers, the cursor, the clipboard and the launching of files. The loop tests queue zero
 * timers or posted events and then run or pump the loop, so that what they check happens inside
 * it. The transfer tests play the requesting program themselves: they put a request to the
 * SelectionServer, report the property as deleted to draw the next chunk, and read what a
 * recording port was given. The event queue and the clipboard belong to the whole process, so
 * several tests drain the queue before or after they measure.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <vector>

#include "platform/qt/application/handler_guard.h"
#include "platform/qt/clipboard/lazy_text_mime_data.h"
#include "platform/qt/application/qt_application.h"
#include "platform/qt/application/qt_services.h"
#include "platform/qt/clipboard/selection_server.h"
#include "viewer/clipboard_text.h"
#include "viewer/viewer.h"
#include "platform/screen.h"
#include "support/fake_platform.h"
#include "viewer/clipboard_text.h"
#include "viewer/viewer.h"

namespace velmora::qt {
namespace {

using Clock = std::chrono::steady_clock;

// Leaves nothing queued from earlier tests.
void Drain() {
    // Several rounds, since an event handled in one may queue another for the next.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

TEST(QtApplicationTest, PumpingWithNothingQueuedReportsNothing) {
    QtApplication app;
    Drain();
    // 30 ms spans several of the 4 ms intervals the next test measures, so the calls are not all
    // ones that the throttle alone could turn away.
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
    // The five-second limit turns a pump that never dispatches into a failed size check instead of
    // a hang.
    while (dispatches.size() < 5 && Clock::now() - start < std::chrono::seconds(5)) {
        // A new event is posted only after the last one has run, so at most one of them waits at a
        // time. From ran = 0, posted = 0 the first pass posts one; nothing more is posted until a
        // pump has raised ran to 1.
        if (ran == posted) {
            QMetaObject::invokeMethod(
                &receiver, [&] { ++ran; }, Qt::QueuedConnection);
            ++posted;
        }
        if (app.ProcessMessages()) dispatches.push_back(Clock::now());
    }
    ASSERT_EQ(dispatches.size(), 5u);
    // Five dispatches give four gaps to check.
    for (std::size_t i = 1; i < dispatches.size(); ++i)
        EXPECT_GE(dispatches[i] - dispatches[i - 1], std::chrono::milliseconds(4));
    // One event per successful pump: a pump that reported true without running the event, or ran
    // it and reported false, would make the counts differ.
    EXPECT_EQ(ran, static_cast<int>(dispatches.size()));
}

TEST(QtApplicationTest, TerminateEndsTheLoopWithExitCodeZero) {
    QtApplication app;
    // The zero timer fires only once the loop runs, so this is a termination from inside it,
    // unlike the one before Run tested further down.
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
    // Whatever the termination left in the queue must not reach the loop of a later test.
    Drain();
}

// Records which of a press, a key and a close reach the object it watches.
class EventRecorder final : public QObject {
  public:
    // The filter sees an event before the watched object does. Declare the recorder after the
    // object it watches, so that it goes first.
    explicit EventRecorder(QObject& watched) { watched.installEventFilter(this); }
    std::vector<QEvent::Type> seen;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A widget gets other events too, and recording them would upset the exact lists the test
        // compares.
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Close)
            seen.push_back(type);
        // False passes the event on, so recording does not change what the widget receives.
        return false;
    }
};

TEST(QtApplicationTest, ALookForExitDropsTheUsersInputAndLetsACloseThrough) {
    QtApplication app;
    QWidget widget;
    EventRecorder recorder(widget);
    // Posted, not sent: the events have to wait in the queue for the look or the pump to meet
    // them. The queue takes ownership of each one, hence the bare new.
    const auto postInput = [&] {
        QCoreApplication::postEvent(
            &widget, new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&widget,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    };
    postInput();
    QCoreApplication::postEvent(&widget, new QCloseEvent);
    // A close that reaches a widget is not a termination, so the answer is still false.
    EXPECT_FALSE(app.LookForExit());
    EXPECT_EQ(recorder.seen, (std::vector<QEvent::Type>{QEvent::Close}));

    // Outside the look the input arrives as ever.
    recorder.seen.clear();
    postInput();
    Drain();
    // One press and one key, from the second posting alone. Had the look merely held back the
    // first pair, it would show up here as well and there would be four entries.
    EXPECT_EQ(recorder.seen,
              (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::KeyPress}));
}

TEST(QtApplicationTest, TerminateBeforeTheLoopStartsEndsItAtOnce) {
    QtApplication app;
    app.Terminate();
    // A loop started now would never see the quit: Run must not start it.
    bool loopRan = false;
    QTimer::singleShot(0, [&] { loopRan = true; });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(loopRan);
    // The timer is still pending and refers to loopRan, so it has to fire before that variable
    // goes out of scope.
    Drain();
}

TEST(QtApplicationTest, AHandlerThatTakesTheQuitInItsPumpRunsToItsEnd) {
    QtApplication app;
    testing::FakeMessageBox box;
    const HandlerGuard guard(app, box);
    bool handlerFinished = false;
    bool quitSeenInside = false;
    QTimer::singleShot(0, [&] {
        // The outer handler pumps messages while it is still on the stack; the inner timer's
        // handler, guarded as well, terminates the application from within that pump. The outer
        // one must still get past its loop to its last line.
        guard([&] {
            QTimer::singleShot(0, [&] { guard([&] { app.Terminate(); }); });
            const auto end = Clock::now() + std::chrono::milliseconds(30);
            while (Clock::now() < end)
                if (app.ProcessMessages()) quitSeenInside = app.Terminating() || quitSeenInside;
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
    // The QPointer turns null when the widget is destroyed, so the test can ask about the window
    // without touching freed memory.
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
            // Read while the outer handler is still running, after the nested one has asked for
            // the destruction. A window deleted at once would be gone from under the outer handler
            // here.
            aliveAfterNestedExit = !window.isNull();
        });
    });
    app.Run();
    Drain();
    EXPECT_TRUE(aliveAfterNestedExit);
    EXPECT_TRUE(window.isNull());
    // Does nothing when the window is gone as expected; otherwise it frees the window after the
    // failed check.
    delete window.data();
}

TEST(QtScreenTest, TheHourglassIsOneOverrideThatDefaultRemoves) {
    QtScreen screen;
    screen.SetCursor(platform::crHourGlass);
    // Qt keeps override cursors on a stack. If the second call pushed another one, the single
    // crDefault below would uncover the first hourglass and leave an override in place.
    screen.SetCursor(platform::crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(screen.Cursor(), platform::crHourGlass);
    screen.SetCursor(platform::crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(screen.Cursor(), platform::crDefault);
}

// A document of many chunks whose characters take every form's worst and best: kanji, half-width
// katakana (three UTF-8 bytes from one), Latin-1 signs (§ ×, kept by STRING), line breaks, a
// pair the code page lacks and a lone lead byte at the end.
std::string DocumentOfManyChunks() {
    std::string bytes;
    // Each round adds 18 bytes, so the whole is 300 * 18 + 1 = 5401 bytes. The break in the
    // literal before "ab" is needed: a hex escape takes in every hex digit that follows, and
    // \x7Bab would be read as one escape.
    for (int i = 0; i < 300; ++i)
        bytes +=
            "\x93\xFA\x96\x7B"
            "ab\r\n"
            "\xB6\xC5"
            "\x81\x98\x81\x7E"
            "\x85\x40\r\n";
    return bytes + "\x82";
}

// Records what the selection server writes to the display.
class RecordingPort final : public SelectionPort {
  public:
    void WriteProperty(const SelectionRequest&, const QByteArray& bytes) override {
        // Each write stays an entry of its own, so a test can check the size of single chunks and
        // find the empty one that ends a transfer.
        writes.push_back(bytes);
    }
    void StartIncremental(const SelectionRequest&, std::uint32_t size) override {
        leastSize = size;
        watching = true;
    }
    void StopWatching(std::uint32_t) override { watching = false; }
    void Notify(const SelectionRequest&) override { ++notices; }
    std::vector<QByteArray> writes;
    std::uint32_t leastSize = 0;
    bool watching = false;
    int notices = 0;
};

constexpr std::uint32_t kRequestor = 7;
constexpr std::uint32_t kProperty = 9;
// Small against the test document, so that its transfer takes many chunks, yet larger than the
// short text that must go out in one write.
constexpr std::size_t kChunk = 64;

SelectionRequest RequestIn(TextForm form) {
    SelectionRequest request;
    request.requestor = kRequestor;
    request.property = kProperty;
    request.form = form;
    return request;
}

// The copied text as this program's clipboard holds it.
const LazyTextMimeData& Held() {
    // The object belongs to the clipboard; the reference holds only until the clipboard is given
    // something else.
    const auto* data =
        dynamic_cast<const LazyTextMimeData*>(QGuiApplication::clipboard()->mimeData());
    EXPECT_NE(data, nullptr);
    return *data;
}

TEST(QtClipboardTest, ACopyLargerThanAChunkArrivesExactInEveryForm) {
    const std::string document = DocumentOfManyChunks();
    const QString expected = QString::fromStdU16String(ClipboardText(document));
    QtClipboard clipboard;
    clipboard.SetText(
        std::make_shared<const CopiedText>(DocumentBytes(std::string(document)), document));

    // This program's own reads take the whole text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_EQ(Held().data(QStringLiteral("text/plain")), expected.toUtf8());

    // Another program's reads take it in chunks: UTF8_STRING and text/plain, STRING and TEXT.
    const struct {
        TextForm form;
        QByteArray bytes;
    } forms[] = {{TextForm::kUtf8, expected.toUtf8()}, {TextForm::kLatin1, expected.toLatin1()}};
    for (const auto& [form, bytes] : forms) {
        SCOPED_TRACE(static_cast<int>(form));
        RecordingPort port;
        SelectionServer server(port, kChunk);
        server.Answer(RequestIn(form), Held().Source());
        EXPECT_EQ(port.notices, 1);
        ASSERT_TRUE(port.watching);
        // The size announced is a lower bound, not the exact length: 5401 / 2 = 2700 here for both
        // forms. The next check makes sure it does not promise more than really arrives.
        EXPECT_EQ(port.leastSize, document.size() / 2);
        EXPECT_LE(port.leastSize, static_cast<std::uint32_t>(bytes.size()));
        // The requestor deletes the property after reading each chunk.
        while (server.PropertyDeleted(kRequestor, kProperty))
            ASSERT_LT(port.writes.size(), 10'000u);
        // At least two chunks of text and the empty one that closes the transfer.
        ASSERT_GT(port.writes.size(), 2u);
        EXPECT_TRUE(port.writes.back().isEmpty()) << "an empty property ends the transfer";
        QByteArray arrived;
        for (const QByteArray& chunk : port.writes) {
            EXPECT_LE(static_cast<std::size_t>(chunk.size()), kChunk);
            arrived += chunk;
        }
        EXPECT_EQ(arrived, bytes);
        EXPECT_FALSE(port.watching);
        EXPECT_EQ(server.Transfers(), 0u);
    }
}

TEST(QtClipboardTest, ATextOfOneChunkIsWrittenAtOnceAndAGoneSelectionAsEmpty) {
    RecordingPort port;
    SelectionServer server(port, kChunk);
    server.Answer(RequestIn(TextForm::kLatin1),
                  std::make_shared<const CopiedText>(
                      DocumentBytes(std::string("\x93\xFA\r\n\x81\x98")), "\x93\xFA\r\n\x81\x98"));
    server.Answer(RequestIn(TextForm::kUtf8), nullptr);
    // The line break is the system's, so the expected bytes are built from kSystemLineBreak and
    // not spelled out. The kanji has no Latin-1 form and becomes "?", while the section sign
    // becomes the byte A7.
    const QByteArray lineBreak =
        QString::fromStdU16String(std::u16string(kSystemLineBreak)).toLatin1();
    EXPECT_EQ(port.writes, (std::vector<QByteArray>{"?" + lineBreak + "\xA7", QByteArray()}));
    EXPECT_EQ(port.notices, 2);
    EXPECT_FALSE(port.watching);
    EXPECT_EQ(server.Transfers(), 0u);
}

TEST(QtClipboardTest, TheCopyStaysWhatItWasWhenTheViewerIsGivenAnotherText) {
    QtClipboard clipboard;
    Viewer viewer("RichEdit1", {}, &clipboard);
    viewer.SetText("\x93\xFA\x96\x7B");  // 日本
    // Two characters of two bytes each, so the range from 0 to 4 takes in both.
    viewer.SetSelection(Position(0), Position(4));
    viewer.CopyToClipboard();
    viewer.SetText("other");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("日本"));
}

TEST(QtClipboardTest, AnOfferedSelectionIsMadeOnlyWhenAProgramAsksForIt) {
    int made = 0;
    LazyTextMimeData data([&] {
        ++made;
        return std::make_shared<const CopiedText>(DocumentBytes(std::string("\x91\x49\x91\xF0")),
                                                  "\x91\x49\x91\xF0");
    });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(data.hasText());
    EXPECT_EQ(data.text(), QString::fromUtf8("選択"));
    EXPECT_EQ(data.data(QStringLiteral("text/plain")), QByteArray("選択"));
    EXPECT_TRUE(data.data(QStringLiteral("text/html")).isEmpty());
    // One making for text() and one for text/plain: the result is not kept between reads, and
    // neither hasText() nor the text/html request calls for it.
    EXPECT_EQ(made, 2);
}

TEST(QtClipboardTest, TheExitDuringATransferAbandonsItAndWritesNothingMore) {
    QtApplication app;
    RecordingPort port;
    SelectionServer server(port, kChunk);
    const std::string document = DocumentOfManyChunks();
    auto text = std::make_shared<const CopiedText>(DocumentBytes(std::string(document)), document);
    // The weak pointer does not keep the text alive, and the move below gives up the test's own
    // share, so its expiry at the end shows that the server has released the text.
    const std::weak_ptr<const CopiedText> copy = text;
    server.Answer(RequestIn(TextForm::kUtf8), std::move(text));
    // The requestor takes a chunk now and then while the user chooses the exit command.
    QTimer requestor;
    QObject::connect(&requestor, &QTimer::timeout,
                     [&] { server.PropertyDeleted(kRequestor, kProperty); });
    requestor.start(0);
    // The nested timer puts the exit off to a later turn of the loop, giving the requestor a
    // chance to draw chunks first, but far too few to finish the document.
    QTimer::singleShot(0, [&] { QTimer::singleShot(0, [&] { app.Terminate(); }); });
    EXPECT_EQ(app.Run(), 0);
    requestor.stop();
    ASSERT_GE(port.writes.size(), 1u);
    ASSERT_EQ(server.Transfers(), 1u) << "still in progress";

    // What the clipboard does as the program ends.
    server.Abandon();
    const std::size_t written = port.writes.size();
    // A deletion reported after the abandonment matches no transfer: it returns false and writes
    // nothing, not even the empty chunk that ends a completed transfer.
    EXPECT_FALSE(server.PropertyDeleted(kRequestor, kProperty));
    EXPECT_EQ(port.writes.size(), written);
    EXPECT_FALSE(port.watching);
    EXPECT_TRUE(copy.expired()) << "the transfer let the copied text go";
}

// The launcher gets the file's URL with the name's bytes as they are on disk: a Shift-JIS name
// ("sjis-表示.txt") keeps its bytes, a UTF-8 one reads back as its characters.
TEST(QtShellTest, TheLauncherGetsTheFileSystemsBytesInTheFileUrl) {
    QtShell shell;
    std::vector<QUrl> launched;
    // The recording launcher takes the place of the real one, so the test starts no program and
    // the paths need not exist.
    shell.SetLauncher([&](const QUrl& url) { launched.push_back(url); });
#if defined(_WIN32)
    // On Windows the names are code page 932, and the URL has their characters.
    shell.OpenWithAssociatedApplication("C:\\docs\\sjis-\x95\x5C\x8E\xA6.txt");
    ASSERT_EQ(launched.size(), 1u);
    // The second byte of the first character is 5C, the code of a backslash. It must be read as
    // half of the character and not turned into a path separator.
    EXPECT_EQ(launched[0].toEncoded(), QByteArray("file:///C:/docs/sjis-%E8%A1%A8%E7%A4%BA.txt"));
    EXPECT_EQ(launched[0].toLocalFile(), QString::fromUtf8("C:/docs/sjis-表示.txt"));
#else
    shell.OpenWithAssociatedApplication("/docs/sjis-\x95\x5C\x8E\xA6.txt");
    shell.OpenWithAssociatedApplication("/a b/\xE6\x97\xA5#%.txt");
    ASSERT_EQ(launched.size(), 2u);
    // The bytes are not valid UTF-8, so each is percent-encoded as it stands. 5C is encoded too,
    // and does not become a slash.
    EXPECT_EQ(launched[0].toEncoded(), QByteArray("file:///docs/sjis-%95%5C%8E%A6.txt"));
    EXPECT_TRUE(launched[0].isLocalFile());
    // The space, # and % are escaped because they are part of the name; a bare # would start the
    // URL's fragment and cut the path short.
    EXPECT_EQ(launched[1].toEncoded(), QByteArray("file:///a%20b/%E6%97%A5%23%25.txt"));
    EXPECT_EQ(launched[1].toLocalFile(), QString::fromUtf8("/a b/日#%.txt"));
#endif
}

}  // namespace
}  // namespace velmora::qt
