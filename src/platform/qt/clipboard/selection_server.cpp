/*
 * Answers a paste with one property write, or with a chunked transfer that the requestor drives by
 * deleting the property. Answer keeps an unfinished text in transfers_ under its requestor and
 * property; PropertyDeleted then writes one chunk per deletion until an empty one ends it.
 * Transfers leave the map through Remove, which also ends the watch on a requestor with none left.
 */
#include "platform/qt/clipboard/selection_server.h"

#include <algorithm>
#include <limits>

namespace velmora::qt {

void SelectionServer::Answer(const SelectionRequest& request,
                             std::shared_ptr<const platform::TextSource> text) {
    // A new request on the same property replaces what was sent there.
    if (const auto old = transfers_.find({request.requestor, request.property});
        old != transfers_.end())
        Remove(old);
    auto transfer = std::make_unique<TextTransfer>(std::move(text), request.form, chunkBytes_);
    QByteArray first = transfer->NextChunk();
    if (transfer->Finished()) {
        port_.WriteProperty(request, first);
    } else {
        // The header holds 32 bits, so the size is capped: a 6,000,000,000-byte source gives
        // 3,000,000,000, sent as 2,147,483,647.
        const std::size_t least =
            std::min<std::size_t>(transfer->LeastSize(), std::numeric_limits<std::int32_t>::max());
        port_.StartIncremental(request, static_cast<std::uint32_t>(least));
        transfer->RunAhead();
        transfers_.emplace(Key{request.requestor, request.property},
                           Transfer{request, std::move(transfer), std::move(first), Clock::now()});
    }
    port_.Notify(request);
}

bool SelectionServer::PropertyDeleted(std::uint32_t requestor, std::uint32_t property) {
    const auto found = transfers_.find({requestor, property});
    if (found == transfers_.end()) return false;
    Transfer& transfer = found->second;
    // The first deletion takes away the INCR header, so the chunk Answer kept goes out before any
    // new one.
    const QByteArray chunk =
        transfer.first.isEmpty() ? transfer.text->NextChunk() : std::exchange(transfer.first, {});
    port_.WriteProperty(transfer.request, chunk);
    transfer.lastActive = Clock::now();
    // An empty property ends the transfer.
    if (chunk.isEmpty()) Remove(found);
    return true;
}

void SelectionServer::DropIdle(Clock::time_point now) {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        // Remove erases the entry, so the next iterator is taken beforehand.
        const auto next = std::next(it);
        if (now - it->second.lastActive >= kIdleLimit) Remove(it);
        it = next;
    }
}

void SelectionServer::Abandon() {
    while (!transfers_.empty()) Remove(transfers_.begin());
}

void SelectionServer::Remove(std::map<Key, Transfer>::iterator transfer) {
    const std::uint32_t requestor = transfer->first.first;
    transfers_.erase(transfer);
    // The requestor may read another transfer's property still.
    const auto other = transfers_.lower_bound({requestor, 0});
    // Keys sort by requestor first, so the entry found from property 0 shows whether any transfer
    // of this requestor remains.
    if (other == transfers_.end() || other->first.first != requestor) port_.StopWatching(requestor);
}

}  // namespace velmora::qt
