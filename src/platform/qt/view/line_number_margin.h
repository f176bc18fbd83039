#pragma once

#include <QWidget>

namespace velmora::qt {

class TextView;

// The margin left of a text view's text that numbers its lines. It stands outside the viewport,
// so a click or a drag on it never reaches the text's selection; the wheel scrolls the text.
class LineNumberMargin : public QWidget {
  public:
    explicit LineNumberMargin(TextView& view);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    TextView& view_;
};

}  // namespace velmora::qt
