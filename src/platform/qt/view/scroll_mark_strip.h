#pragma once

#include <QWidget>

namespace velmora::qt {

class TextView;

// The marks of the hits beside a text view's vertical scroll bar: an overlay over the bar's
// groove that paints what the view model places and lets every press and drag through to the
// bar underneath.
class ScrollMarkStrip : public QWidget {
  public:
    explicit ScrollMarkStrip(TextView& view);

    // Follows the groove after the bar changed its size or style.
    void Place();

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TextView& view_;
};

}  // namespace velmora::qt
