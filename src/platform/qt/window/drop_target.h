#pragma once

#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"

class QMimeData;
class QWidget;

namespace velmora::qt {

// Takes what the user drops on a widget (files from a file manager, links from a browser) and
// hands the items on once the drop is over, so that the dragging program does not wait while
// a file opens. Only a copy is ever accepted: a file manager that offers to move its files
// must keep them.
class DropTarget final : public QObject {
public:
    using Deliver = std::function<void(const std::vector<platform::DroppedItem>&)>;

    // Makes `widget` accept drops; lives as long as the widget.
    DropTarget(QWidget& widget, Deliver deliver);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Deliver deliver_;
};

// The path of a file address on this machine, as bytes in the file system's encoding (a name
// that is not valid UTF-8 stays as the address carries it); nothing for another scheme or a
// file on another host.
std::optional<std::string> LocalPathOf(const QUrl& url);

// The addresses of a drop, each as its local path or as an item that is not local.
std::vector<platform::DroppedItem> DroppedItems(const QMimeData& data);

}  // namespace velmora::qt
