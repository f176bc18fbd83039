/*
 * Draws the hit marks over the vertical scroll bar's groove: the widget is a child of the bar,
 * filters the bar's events to stay on the groove, and when painted asks the view model for pixel
 * rows on the bar's scale.
 */
#include "platform/qt/view/scroll_mark_strip.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include "platform/qt/view/text_view.h"
#include "viewer/layout/hit_marks.h"

namespace velmora::qt {

ScrollMarkStrip::ScrollMarkStrip(TextView& view) : QWidget(view.verticalScrollBar()), view_(view) {
    setObjectName(QStringLiteral("ScrollMarkStrip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Pixels left unpainted must let the groove underneath show through.
    setAttribute(Qt::WA_NoSystemBackground);
    view.verticalScrollBar()->installEventFilter(this);
    Place();
}

void ScrollMarkStrip::Place() {
    QScrollBar* bar = view_.verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.sliderPosition = bar->sliderPosition();
    // The style answers in the bar's coordinates, which are this child's parent coordinates, so
    // the rectangle needs no mapping.
    setGeometry(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                             QStyle::SC_ScrollBarGroove, bar));
    raise();
}

bool ScrollMarkStrip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange) Place();
    // The base filter returns false, so the bar still handles the event itself.
    return QWidget::eventFilter(watched, event);
}

void ScrollMarkStrip::paintEvent(QPaintEvent* /*event*/) {
    const HitSpans& hits = view_.GetViewer().Marks();
    if (hits.Empty()) return;
    QScrollBar* bar = view_.verticalScrollBar();
    // The bar's scale: its range and the page its handle covers.
    const std::int64_t total =
        static_cast<std::int64_t>(bar->maximum()) - bar->minimum() + bar->pageStep();
    // A range of 0 to 900 with a page of 100 gives a total of 1000; the sum is made in 64 bits
    // because the maximum may reach INT_MAX.
    const StripMarks marks = MarkStrip(view_.Layout(), hits, height(), total);
    QPainter painter(this);
    const QPalette& colours = palette();
    QColor mark = colours.color(QPalette::Highlight);
    mark.setAlphaF(0.6f);
    // The hits stand in the right half of the groove, the one the user went to across it all.
    const int markLeft = width() / 2;
    for (const int row : marks.rows) painter.fillRect(markLeft, row, width() - markLeft, 2, mark);
    // Painted last, so that no other mark covers it: for row 50 the band fills rows 49 to 51, with
    // a one-pixel line in the second colour on row 50.
    if (marks.current) {
        painter.fillRect(0, *marks.current - 1, width(), 3, colours.color(QPalette::Highlight));
        painter.fillRect(0, *marks.current, width(), 1, colours.color(QPalette::HighlightedText));
    }
}

}  // namespace velmora::qt
