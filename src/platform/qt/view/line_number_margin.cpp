/*
 * Paints line numbers beside the text from the view's own layout, top row, line height and font;
 * it keeps no scroll state of its own, so a paint shows wherever the view stands at that moment.
 */
#include "platform/qt/view/line_number_margin.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWheelEvent>

#include "platform/qt/view/text_view.h"
#include "viewer/layout/line_numbers.h"

namespace velmora::qt {

LineNumberMargin::LineNumberMargin(TextView& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("LineNumberMargin"));
    setCursor(Qt::ArrowCursor);
    hide();
}

void LineNumberMargin::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const ViewColours& colours = view_.Config().Colours();
    const auto colour = [](Rgba c) { return QColor(c.r, c.g, c.b, c.a); };
    painter.fillRect(rect(), colour(colours.background));
    // Numbers are drawn half-way to the background, so that they are not taken for the text.
    QColor pen = colour(colours.text);
    pen.setAlphaF(0.5f);
    painter.setPen(pen);
    painter.setFont(view_.TextFont());
    const int lineHeight = view_.LineHeight();
    const auto padding = static_cast<int>(view_.Layout().GetAdvances().HalfWidth());
    // The extra row is the one cut off at the bottom edge.
    const auto numbers = MarginNumbers(view_.Layout(), view_.TopRow(), view_.VisibleRows() + 1);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // A row without a number stays blank but keeps its height, because y comes from the index.
        if (!numbers[i]) continue;
        // Numbers end one padding short of the right edge: with width 40, padding 6 and a number
        // 18 pixels wide, drawing starts at 34 - 18 = 16.
        const QRect box(0, static_cast<int>(i) * lineHeight, width() - padding, lineHeight);
        painter.drawText(
            QPointF(box.right() + 1 -
                        painter.fontMetrics().horizontalAdvance(QString::number(*numbers[i])),
                    box.top() + view_.Config().Ascent()),
            QString::number(*numbers[i]));
    }
}

void LineNumberMargin::wheelEvent(QWheelEvent* event) {
    QCoreApplication::sendEvent(view_.viewport(), event);
}

}  // namespace velmora::qt
