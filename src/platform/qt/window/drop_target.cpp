#include "platform/qt/window/drop_target.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QWidget>
#include <utility>
#if defined(_WIN32)
#include <QDir>

#include "platform/wide_names.h"
#endif

namespace velmora::qt {
namespace {

// Accepts a drag or a drop as a copy when its first address, the one that says what to show,
// names a file or folder on this machine; anything else (text, a web address) is refused, so
// that the pointer shows at once that the window will not take it.
bool AcceptAsCopy(QDropEvent& event) {
    const QMimeData& data = *event.mimeData();
    if (!data.hasUrls() || data.urls().isEmpty() || !LocalPathOf(data.urls().front()) ||
        !(event.possibleActions() & Qt::CopyAction)) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

}  // namespace

DropTarget::DropTarget(QWidget& widget, Deliver deliver)
    : QObject(&widget), deliver_(std::move(deliver)) {
    widget.setAcceptDrops(true);
    widget.installEventFilter(this);
}

bool DropTarget::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            AcceptAsCopy(*static_cast<QDropEvent*>(event));
            return true;
        case QEvent::Drop: {
            auto& drop = *static_cast<QDropEvent*>(event);
            if (AcceptAsCopy(drop)) {
                QMetaObject::invokeMethod(
                    this, [this, items = DroppedItems(*drop.mimeData())] { deliver_(items); },
                    Qt::QueuedConnection);
            }
            return true;
        }
        default:
            return false;
    }
}

std::optional<std::string> LocalPathOf(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
#if defined(_WIN32)
    // Without its host: Qt reads any host, localhost too, as a share ("\\localhost\...").
    QUrl onThisMachine = url;
    onThisMachine.setHost(QString());
    return wide::ToCp932(QDir::toNativeSeparators(onThisMachine.toLocalFile()).toStdWString());
#else
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
#endif
}

std::vector<platform::DroppedItem> DroppedItems(const QMimeData& data) {
    std::vector<platform::DroppedItem> items;
    for (const QUrl& url : data.urls()) items.push_back({LocalPathOf(url)});
    return items;
}

}  // namespace velmora::qt
