#include "platform/qt/window/panel_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/window/control_geometry.h"

namespace velmora::qt {
namespace {

using platform::Bevel;

void DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel, const QPalette& palette) {
    if (bevel == Bevel::None || rect.width() <= 0 || rect.height() <= 0) return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = bevel == Bevel::Raised ? light : dark;
    const QColor bottomRight = bevel == Bevel::Raised ? dark : light;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

}  // namespace

PanelWidget::PanelWidget(platform::Panel& panel, const HandlerGuard& guard, QWidget* parent)
    : QWidget(parent), panel_(panel), guard_(guard) {
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);
    new ControlGeometry(panel_, *this);
}

void PanelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect edge = rect();
    DrawBevel(painter, edge, panel_.BevelOuter(), palette());
    const int inset = panel_.BevelOuter() != Bevel::None ? 1 : 0;
    DrawBevel(painter, edge.adjusted(inset, inset, -inset, -inset), panel_.BevelInner(),
              palette());
}

void PanelWidget::mousePressEvent(QMouseEvent* event) {
    // Taken here even without a handler, so that a press never reaches the parent panel.
    event->accept();
    const QPoint at = event->position().toPoint();
    guard_([&] {
        if (panel_.OnMouseDown) panel_.OnMouseDown(at.x(), at.y());
    });
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const QPoint at = event->position().toPoint();
    // The left button keeps the mouse after a press on the panel, so its release counts
    // wherever it happens; the release of another button counts only over the panel.
    if (event->button() != Qt::LeftButton && !rect().contains(at)) return;
    guard_([&] {
        if (panel_.OnMouseUp) panel_.OnMouseUp(at.x(), at.y());
    });
}

}  // namespace velmora::qt
