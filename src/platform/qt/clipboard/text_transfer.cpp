#include "platform/qt/clipboard/text_transfer.h"

#include <QStringView>
#include <algorithm>

namespace velmora::qt {
namespace {

// The source bytes decoded at a time: small enough to stay in the processor's cache.
constexpr std::size_t kPieceBytes = 64 * 1024;
// The most bytes a unit gives in either form (UTF-8: three for a unit of the BMP, four for a
// surrogate pair).
constexpr std::size_t kMostBytesPerUnit = 3;
// The chunks made ahead of the requestor: enough to cover the time a chunk takes to make.
constexpr std::size_t kChunksAhead = 3;

}  // namespace

TextTransfer::TextTransfer(std::shared_ptr<const platform::TextSource> source, TextForm form,
                           std::size_t chunkBytes)
    : source_(std::move(source)),
      form_(form),
      chunkBytes_(chunkBytes),
      size_(source_ ? source_->SourceSize() : 0) {
    allMade_ = size_ == 0;
}

TextTransfer::~TextTransfer() {
    if (!ahead_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    ahead_.join();
}

QByteArray TextTransfer::MakeChunk() {
    // A piece of n source bytes gives at most n + 1 units: its last character may reach a
    // byte past it.
    const std::size_t pieceBytes =
        std::clamp<std::size_t>(chunkBytes_ / kMostBytesPerUnit - 1, 1, kPieceBytes);
    const std::size_t mostPerPiece = (pieceBytes + 1) * kMostBytesPerUnit;
    QByteArray chunk;
    chunk.reserve(
        static_cast<qsizetype>(std::min(chunkBytes_, (size_ - next_) * kMostBytesPerUnit)));
    while (next_ < size_ && static_cast<std::size_t>(chunk.size()) + mostPerPiece <= chunkBytes_) {
        piece_.clear();
        next_ = source_->AppendPiece(next_, pieceBytes, piece_);
        const QStringView text(piece_.data(), static_cast<qsizetype>(piece_.size()));
        chunk += form_ == TextForm::kUtf8 ? text.toUtf8() : text.toLatin1();
        const std::lock_guard lock(mutex_);
        if (stopping_) break;
    }
    return chunk;
}

QByteArray TextTransfer::NextChunk() {
    std::unique_lock lock(mutex_);
    if (!runningAhead_) {
        if (allMade_) return {};
        lock.unlock();
        QByteArray chunk = MakeChunk();
        lock.lock();
        allMade_ = next_ >= size_;
        return chunk;
    }
    changed_.wait(lock, [&] { return !made_.empty() || allMade_; });
    if (made_.empty()) return {};
    QByteArray chunk = std::move(made_.front());
    made_.pop_front();
    changed_.notify_all();
    return chunk;
}

bool TextTransfer::Finished() {
    const std::lock_guard lock(mutex_);
    return allMade_ && made_.empty();
}

void TextTransfer::RunAhead() {
    const std::lock_guard lock(mutex_);
    if (runningAhead_ || allMade_) return;
    runningAhead_ = true;
    ahead_ = std::thread([this] { MakeAhead(); });
}

void TextTransfer::MakeAhead() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || made_.size() < kChunksAhead; });
            if (stopping_) return;
        }
        QByteArray chunk = MakeChunk();
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        made_.push_back(std::move(chunk));
        allMade_ = next_ >= size_;
        changed_.notify_all();
        if (allMade_) return;
    }
}

}  // namespace velmora::qt
