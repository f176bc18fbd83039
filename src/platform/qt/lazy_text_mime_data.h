#pragma once

#include <QMimeData>
#include <functional>
#include <string>

namespace velmora::qt {

// Plain text that is made only when a program asks for it: the primary selection changes with
// every move of a drag, and a selection of many megabytes is decoded only if it is pasted.
class LazyTextMimeData final : public QMimeData {
  public:
    explicit LazyTextMimeData(std::function<std::u16string()> text) : text_(std::move(text)) {}

    QStringList formats() const override;

  protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

  private:
    std::function<std::u16string()> text_;
};

}  // namespace velmora::qt
