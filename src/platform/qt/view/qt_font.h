#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <memory>

#include "viewer/layout/font_metrics.h"

namespace velmora::qt {

// The Qt font that draws a face and size of the viewer's settings on a screen of `dpi` dots
// per inch: points times dpi over 72, rounded to whole pixels (9 points are 12 pixels at 96 dpi).
QFont QtFont(const FontSpec& spec, double dpi);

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

// Qt's font matching for the view model, for a screen of `dpi` dots per inch.
class QtFontSource final : public FontMetricsSource {
public:
    explicit QtFontSource(double dpi) : dpi_(dpi) {}
    double Dpi() const { return dpi_; }
    void SetDpi(double dpi) { dpi_ = dpi; }
    QFont Font(const FontSpec& spec) const { return QtFont(spec, dpi_); }
    std::shared_ptr<const FontMetrics> MetricsFor(const FontSpec& font) const override;

private:
    double dpi_;
};

}  // namespace velmora::qt
