#pragma once

#include <QByteArray>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/clipboard.h"
#include "platform/qt/clipboard/text_transfer.h"

namespace velmora::qt {

// A program's request for the clipboard's text or the primary selection, as the X11
// conventions put it: the requestor's window and the property there to write, the target (the
// form asked for, also the type the answer is written with), and what the notice repeats.
struct SelectionRequest {
    std::uint32_t requestor = 0;
    std::uint32_t property = 0;
    std::uint32_t target = 0;
    std::uint32_t selection = 0;
    std::uint32_t time = 0;
    TextForm form = TextForm::kUtf8;
};

// What the server does on the display; the real one writes to the X server (X11Clipboard).
class SelectionPort {
  public:
    virtual ~SelectionPort() = default;
    // Writes the bytes into the request's property, typed with its target.
    virtual void WriteProperty(const SelectionRequest& request, const QByteArray& bytes) = 0;
    // Writes the INCR header (the least size of the text) and watches the requestor's
    // properties, whose deletion asks for the next chunk.
    virtual void StartIncremental(const SelectionRequest& request, std::uint32_t leastSize) = 0;
    // Stops watching the requestor's properties.
    virtual void StopWatching(std::uint32_t requestor) = 0;
    // Tells the requestor that its request is answered.
    virtual void Notify(const SelectionRequest& request) = 0;
};

// Serves the text another program pastes: a text that fits one chunk is written at once, a
// larger one in chunks (the X11 INCR transfer), each made only when the requestor has taken
// the last, so that neither form of the whole text is ever held and the window's thread is
// never busy for longer than one chunk. The toolkit's own transfer converts the whole text
// first, and keeps it, for the whole paste.
class SelectionServer {
  public:
    using Clock = std::chrono::steady_clock;
    // How long a requestor may leave a chunk untaken before the transfer is dropped (the
    // toolkit waits as long).
    static constexpr std::chrono::seconds kIdleLimit{5};

    SelectionServer(SelectionPort& port, std::size_t chunkBytes)
        : port_(port), chunkBytes_(chunkBytes) {}

    // Answers a request with the text (null: an empty text).
    void Answer(const SelectionRequest& request, std::shared_ptr<const platform::TextSource> text);
    // The requestor deleted one of its properties: when a transfer writes it, the next chunk
    // goes there, or the empty property that ends the transfer. Returns whether it was one.
    bool PropertyDeleted(std::uint32_t requestor, std::uint32_t property);
    // Whether a transfer writes that property of the requestor.
    bool Serves(std::uint32_t requestor, std::uint32_t property) const {
        return transfers_.count({requestor, property}) != 0;
    }
    // Drops the transfers whose requestor took nothing for kIdleLimit (it may have ended).
    void DropIdle(Clock::time_point now);
    // Drops every transfer: nothing more is written.
    void Abandon();
    std::size_t Transfers() const { return transfers_.size(); }

  private:
    struct Transfer {
        SelectionRequest request;
        std::unique_ptr<TextTransfer> text;
        // The first chunk, made to see whether the text fits one.
        QByteArray first;
        Clock::time_point lastActive;
    };
    using Key = std::pair<std::uint32_t, std::uint32_t>;

    void Remove(std::map<Key, Transfer>::iterator transfer);

    SelectionPort& port_;
    std::size_t chunkBytes_;
    std::map<Key, Transfer> transfers_;
};

}  // namespace velmora::qt
