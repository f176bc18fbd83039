#pragma once

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/qt/clipboard/selection_server.h"

struct xcb_connection_t;

namespace velmora::qt {

// Answers other programs' requests for the text this program put on the clipboard or offered
// as the primary selection, through the selection server, on the toolkit's X11 connection.
// Every other request (the list of targets, the timestamp, MULTIPLE, other data) and the
// ownership itself stay with the toolkit. Exists only while the program runs on X11.
class X11Clipboard final : public QAbstractNativeEventFilter, private SelectionPort {
  public:
    // Null unless the application runs on X11.
    static std::unique_ptr<X11Clipboard> ForThisDisplay();
    // Drops every transfer in progress: nothing more is written.
    ~X11Clipboard() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    explicit X11Clipboard(xcb_connection_t* connection);
    bool AnswerRequest(const void* event);
    static bool Owns(QClipboard::Mode mode);
    // At its end the toolkit hands what the program holds to a clipboard manager, if one runs,
    // in one property: it would convert a text too large for one whole, only to find that it
    // does not fit, and the program would not end for seconds. Such a text is given up first.
    void GiveUpTextsTooLargeToHandOver();
    std::uint32_t Atom(const char* name) const;

    void WriteProperty(const SelectionRequest& request, const QByteArray& bytes) override;
    void StartIncremental(const SelectionRequest& request, std::uint32_t leastSize) override;
    void StopWatching(std::uint32_t requestor) override;
    void Notify(const SelectionRequest& request) override;

    xcb_connection_t* connection_;
    std::uint32_t clipboardAtom_;
    std::uint32_t utf8StringAtom_;
    std::uint32_t plainTextAtom_;
    std::uint32_t textAtom_;
    std::uint32_t incrAtom_;
    std::size_t largestProperty_;
    SelectionServer server_;
    QTimer idleCheck_;
};

}  // namespace velmora::qt
