#pragma once

#include <QMimeData>
#include <functional>
#include <memory>

#include "platform/clipboard.h"

namespace velmora::qt {

// Plain text that is made only when a program asks for it: a copy of a gigabyte costs nothing
// until it is pasted, and the primary selection, which changes with every move of a drag, is
// decoded only if it is pasted. Another program's paste goes through the selection server in
// chunks; this program's own reads of the clipboard get the whole text.
class LazyTextMimeData final : public QMimeData {
  public:
    using SourceMaker = std::function<std::shared_ptr<const platform::TextSource>()>;

    explicit LazyTextMimeData(SourceMaker source) : source_(std::move(source)) {}
    // The text held: a fixed one, or the selection's, null once it is gone.
    static LazyTextMimeData* Holding(std::shared_ptr<const platform::TextSource> text);

    std::shared_ptr<const platform::TextSource> Source() const { return source_(); }

    QStringList formats() const override;

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

  private:
    SourceMaker source_;
};

}  // namespace velmora::qt
