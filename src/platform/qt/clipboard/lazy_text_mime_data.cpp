#include "platform/qt/clipboard/lazy_text_mime_data.h"

namespace velmora::qt {
namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kPlainUtf8Text = QStringLiteral("text/plain;charset=utf-8");

}  // namespace

LazyTextMimeData* LazyTextMimeData::Holding(std::shared_ptr<const platform::TextSource> text) {
    return new LazyTextMimeData([text = std::move(text)] { return text; });
}

QStringList LazyTextMimeData::formats() const { return {kPlainText}; }

QVariant LazyTextMimeData::retrieveData(const QString& mimeType, QMetaType) const {
    // Qt asks for the text under either name and converts it to the bytes a program wants.
    if (mimeType != kPlainText && mimeType != kPlainUtf8Text) return {};
    const std::shared_ptr<const platform::TextSource> source = Source();
    return source ? QString::fromStdU16String(platform::WholeText(*source)) : QString();
}

}  // namespace velmora::qt
