#include "platform/qt/window/info_bar_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "platform/qt/window/control_geometry.h"

namespace velmora::qt {

InfoBarWidget::InfoBarWidget(platform::InfoBar& bar, const HandlerGuard& guard, QWidget* parent)
    : QFrame(parent), bar_(bar), guard_(guard) {
    // The viewer below already shows the tool-tip colours; the bar takes the desktop's
    // highlight, lightened over the window colour, as information messages of desktop
    // programs do.
    setAutoFillBackground(true);
    QPalette colours = palette();
    const QColor highlight = colours.color(QPalette::Highlight);
    const QColor window = colours.color(QPalette::Window);
    const auto mix = [&](int h, int w) { return (h * 1 + w * 4) / 5; };
    colours.setColor(QPalette::Window, QColor(mix(highlight.red(), window.red()),
                                              mix(highlight.green(), window.green()),
                                              mix(highlight.blue(), window.blue())));
    setPalette(colours);

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(iconSize));
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);
    // A narrow pane wraps the text; the bar then grows to hold it.
    text_->setWordWrap(true);
    action_ = new QPushButton(this);
    close_ = new QToolButton(this);
    close_->setText(QStringLiteral("×"));
    close_->setAutoRaise(true);
    close_->setToolTip(QStringLiteral("閉じる"));
    close_->setAccessibleName(QStringLiteral("閉じる"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 2, 2);
    row->setSpacing(6);
    row->addWidget(icon);
    row->addWidget(text_, 1);
    row->addWidget(action_);
    row->addWidget(close_);

    connect(action_, &QPushButton::clicked, this,
            [guard, &bar] { guard([&] { bar.ClickButton(); }); });
    connect(close_, &QToolButton::clicked, this,
            [guard, &bar] { guard([&] { bar.ClickClose(); }); });
    new ControlGeometry(bar_, *this);
    bar_.SetPeer(this);
    StateChanged();
}

InfoBarWidget::~InfoBarWidget() { bar_.SetPeer(nullptr); }

void InfoBarWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void InfoBarWidget::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The resize that showing the bar delivers comes while it is not visible yet; a new height
    // set from there would be lost with it (Qt drops a resize that is pending at that moment),
    // leaving the layout at the height the bar had while hidden. StateChanged fits it once it
    // is shown.
    if (isVisible()) FitHeight();
}

void InfoBarWidget::FitHeight() {
    if (!bar_.Visible()) return;
    // The label's width is the one the layout gave it at the bar's present width.
    layout()->activate();
    const QMargins margins = layout()->contentsMargins();
    const int action = bar_.HasButton() ? action_->sizeHint().height() : 0;
    const int content =
        std::max({text_->heightForWidth(text_->width()), action, close_->sizeHint().height()});
    const int needed = content + margins.top() + margins.bottom();
    if (needed != bar_.Height()) guard_([&] { bar_.SetHeight(needed); });
}

void InfoBarWidget::StateChanged() {
    const QString text = QString::fromStdString(bar_.Text());
    text_->setText(text);
    action_->setText(QString::fromStdString(bar_.ButtonCaption()));
    action_->setVisible(bar_.HasButton());
    // A screen reader announces the bar by what it says.
    setAccessibleName(text);
    setVisible(bar_.Visible());
    FitHeight();
}

}  // namespace velmora::qt
