#include "platform/qt/text_transfer.h"

#include <QStringView>
#include <algorithm>

namespace velmora::qt {
namespace {

// The source bytes decoded at a time: small enough to stay in the processor's cache.
constexpr std::size_t kPieceBytes = 64 * 1024;
// The most bytes a unit gives in either form (UTF-8: three for a unit of the BMP, four for a
// surrogate pair).
constexpr std::size_t kMostBytesPerUnit = 3;

}  // namespace

TextTransfer::TextTransfer(std::shared_ptr<const platform::TextSource> source, TextForm form)
    : source_(std::move(source)), form_(form), size_(source_ ? source_->SourceSize() : 0) {}

QByteArray TextTransfer::NextChunk(std::size_t maxBytes) {
    // A piece of n source bytes gives at most n + 1 units: its last character may reach a
    // byte past it.
    const std::size_t pieceBytes =
        std::clamp<std::size_t>(maxBytes / kMostBytesPerUnit - 1, 1, kPieceBytes);
    const std::size_t mostPerPiece = (pieceBytes + 1) * kMostBytesPerUnit;
    QByteArray chunk;
    chunk.reserve(static_cast<qsizetype>(std::min(maxBytes, size_ * kMostBytesPerUnit)));
    while (!Finished() && static_cast<std::size_t>(chunk.size()) + mostPerPiece <= maxBytes) {
        piece_.clear();
        next_ = source_->AppendPiece(next_, pieceBytes, piece_);
        const QStringView text(piece_.data(), static_cast<qsizetype>(piece_.size()));
        chunk += form_ == TextForm::kUtf8 ? text.toUtf8() : text.toLatin1();
    }
    return chunk;
}

}  // namespace velmora::qt
