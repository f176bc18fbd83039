/*
 * Connects the selection server to the X11 connection that Qt uses. As a native event filter it
 * sees each event before the toolkit: a selection request it can serve goes through AnswerRequest
 * to the server, and a property deletion is queued as a call that sends the next chunk. The server
 * writes back through the SelectionPort methods here, which only queue xcb requests, so whoever
 * calls the server flushes the connection afterwards. A timer drops stalled transfers while there
 * are any.
 */
#include "platform/qt/clipboard/x11_clipboard.h"

#include <xcb/xcb.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/qt/clipboard/lazy_text_mime_data.h"

namespace velmora::qt {
namespace {

// The size of a property change request without its data.
constexpr std::size_t kChangePropertyHeader = sizeof(xcb_change_property_request_t);
// Chunks of 1 to 16 MiB pass equally fast through the X server; the larger of them keep the
// window's thread longer in the writing of each.
constexpr std::size_t kLargestChunk = 4 * 1024 * 1024;

// The most data that one property change carries.
std::size_t LargestProperty(xcb_connection_t* connection) {
    // The maximum request length is counted in 4-byte units.
    return std::size_t{xcb_get_maximum_request_length(connection)} * 4 - kChangePropertyHeader;
}

}  // namespace

// Both checks matter: the X11 interface is null on other platforms, and the connection must exist
// before the constructor interns atoms on it.
std::unique_ptr<X11Clipboard> X11Clipboard::ForThisDisplay() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(x11->connection()));
}

// The server's chunk size needs largestProperty_, which is declared, and so initialised, before
// server_. For example, a maximum request length of 65535 units gives 262140 bytes less the
// 24-byte header, so chunks are at most 262116 bytes, below kLargestChunk.
X11Clipboard::X11Clipboard(xcb_connection_t* connection)
    : connection_(connection),
      clipboardAtom_(Atom("CLIPBOARD")),
      utf8StringAtom_(Atom("UTF8_STRING")),
      plainTextAtom_(Atom("text/plain")),
      textAtom_(Atom("TEXT")),
      incrAtom_(Atom("INCR")),
      largestProperty_(LargestProperty(connection)),
      server_(*this, std::min(largestProperty_, kLargestChunk)) {
    idleCheck_.setInterval(1000);
    // With a check each second, a stalled transfer goes between about five and six seconds after
    // its last chunk. The timer stops itself once no transfer is left, and AnswerRequest starts it
    // again.
    QObject::connect(&idleCheck_, &QTimer::timeout, [this] {
        server_.DropIdle(SelectionServer::Clock::now());
        if (server_.Transfers() == 0) idleCheck_.stop();
    });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Clipboard::~X11Clipboard() {
    // The filter goes first so that no event reaches the server during the teardown. The flush
    // comes last because abandoning transfers queues requests that end the watches.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    server_.Abandon();
    GiveUpTextsTooLargeToHandOver();
    xcb_flush(connection_);
}

void X11Clipboard::GiveUpTextsTooLargeToHandOver() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (!Owns(mode)) continue;
        const auto* data = dynamic_cast<const LazyTextMimeData*>(clipboard->mimeData(mode));
        const std::shared_ptr<const platform::TextSource> text = data ? data->Source() : nullptr;
        // Half the source size is the least the text can take in either form, so only a text
        // certain not to fit is cleared. With a largestProperty_ of 262116, a source of 600000
        // bytes (at least 300000) is given up and one of 500000 (at least 250000) is kept.
        if (text && text->SourceSize() / 2 > largestProperty_) clipboard->clear(mode);
    }
}

bool X11Clipboard::Owns(QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection();
}

// Waits for the X server's reply. The 0 lets the server create the atom if no program has used the
// name yet; a failed request gives XCB_ATOM_NONE.
std::uint32_t X11Clipboard::Atom(const char* name) const {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
    const std::uint32_t atom = reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

bool X11Clipboard::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event that another client sent, so it is masked off before the
    // type is compared.
    switch (event->response_type & 0x7F) {
        case XCB_SELECTION_REQUEST:
            return AnswerRequest(event);
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // Writing a chunk raises a property event too, with the state for a new value; only a
            // deletion means that the requestor took the last chunk.
            if (change->state != XCB_PROPERTY_DELETE ||
                !server_.Serves(change->window, change->atom))
                return false;
            // The toolkit hands over every event that waits before it returns to the event
            // loop, and a fast requestor's next deletion waits by the time a chunk is written:
            // the chunks go from the event loop, between repaints and the user's input.
            QMetaObject::invokeMethod(
                &idleCheck_,
                [this, window = change->window, property = change->atom] {
                    // The transfer is looked up again when the queued call runs. If DropIdle
                    // removed it in the meantime, nothing is written and no flush is needed.
                    if (server_.PropertyDeleted(window, property)) xcb_flush(connection_);
                },
                Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
    }
}

// Returning false leaves the request to the toolkit, so every check that can decline comes before
// the server is called; once Answer has run, the requestor has its notice and the result must be
// true.
bool X11Clipboard::AnswerRequest(const void* message) {
    const auto* event = static_cast<const xcb_selection_request_event_t*>(message);
    QClipboard::Mode mode;
    if (event->selection == clipboardAtom_)
        mode = QClipboard::Clipboard;
    else if (event->selection == XCB_ATOM_PRIMARY)
        mode = QClipboard::Selection;
    else
        return false;
    if (!Owns(mode)) return false;
    const auto* data =
        dynamic_cast<const LazyTextMimeData*>(QGuiApplication::clipboard()->mimeData(mode));
    // Data of another class, such as what other code put on the clipboard, has no text source to
    // cut into chunks.
    if (!data) return false;

    SelectionRequest request;
    if (event->target == utf8StringAtom_ || event->target == plainTextAtom_)
        request.form = TextForm::kUtf8;
    else if (event->target == XCB_ATOM_STRING || event->target == textAtom_)
        request.form = TextForm::kLatin1;
    else
        return false;
    request.requestor = event->requestor;
    // A requestor that names no property is an old one: the target is the property.
    request.property = event->property != XCB_ATOM_NONE ? event->property : event->target;
    request.target = event->target;
    request.selection = event->selection;
    request.time = event->time;
    // A null source is served as an empty text: one empty property and the notice, with no
    // transfer kept.
    server_.Answer(request, data->Source());
    xcb_flush(connection_);
    if (server_.Transfers() > 0 && !idleCheck_.isActive()) idleCheck_.start();
    return true;
}

// Format 8 sends plain bytes, so the element count is the byte count. An empty array still writes
// a property of length zero, which is what ends an incremental transfer.
void X11Clipboard::WriteProperty(const SelectionRequest& request, const QByteArray& bytes) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                        request.target, 8, static_cast<std::uint32_t>(bytes.size()),
                        bytes.constData());
}

// The watch is requested before the header is written. The server handles one connection's
// requests in order, so the requestor cannot delete the header before its deletion is reported
// here.
void X11Clipboard::StartIncremental(const SelectionRequest& request, std::uint32_t leastSize) {
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                        incrAtom_, 32, 1, &leastSize);
}

// Clears only this connection's event mask on the window; what other clients selected there stays.
void X11Clipboard::StopWatching(std::uint32_t requestor) {
    const std::uint32_t events = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &events);
}

void X11Clipboard::Notify(const SelectionRequest& request) {
    // The protocol sends events of 32 bytes.
    char buffer[32] = {};
    auto* notice = reinterpret_cast<xcb_selection_notify_event_t*>(buffer);
    notice->response_type = XCB_SELECTION_NOTIFY;
    notice->requestor = request.requestor;
    notice->selection = request.selection;
    notice->target = request.target;
    notice->property = request.property;
    notice->time = request.time;
    // With an empty event mask the X server delivers the notice to the client that created the
    // requestor's window, whatever events it selected.
    xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
}

}  // namespace velmora::qt
