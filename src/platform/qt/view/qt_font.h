#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <memory>

#include "viewer/layout/font_metrics.h"

namespace velmora::qt {

// The Qt font that draws a face and size of the viewer's settings.
QFont QtFont(const FontSpec& spec);

// A Qt font's metrics for the view model.
class QtFontMetrics final : public FontMetrics {
public:
    explicit QtFontMetrics(const QFont& font);

    double AdvanceOf(char16_t c) const override;
    double HalfWidth() const override { return halfWidth_; }
    int LineHeight() const override { return lineHeight_; }
    int Ascent() const override { return ascent_; }

private:
    QFontMetricsF metrics_;
    double halfWidth_;
    int lineHeight_;
    int ascent_;
};

// Qt's font matching for the view model.
class QtFontSource final : public FontMetricsSource {
public:
    std::shared_ptr<const FontMetrics> MetricsFor(const FontSpec& font) const override;
};

}  // namespace velmora::qt
