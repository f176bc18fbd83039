/*
 * Measures the chosen font once and keeps what the layout reads from it. Construction, a changed
 * font in Apply and Remeasure lead to Measure; a new text width or wrap flag only changes what
 * WrapWidth returns.
 */
#include "viewer/layout/renderer_config.h"

#include <algorithm>

namespace velmora {

RendererConfig::RendererConfig(const FontMetricsSource& source, FontSpec font, bool wrap)
    : source_(&source), font_(std::move(font)), wrap_(wrap) {
    Measure();
}

void RendererConfig::Measure() {
    metrics_ = source_->MetricsFor(font_);
    double halfWidth = metrics_->HalfWidth();
    // A half width of 0 would leave tabs without any advance.
    if (halfWidth <= 0) halfWidth = std::max(1.0, metrics_->AdvanceOf(u'0'));
    advances_ = std::make_shared<const Advances>(
        [metrics = metrics_](char16_t c) { return metrics->AdvanceOf(c); }, halfWidth);
    lineHeight_ = std::max(1, metrics_->LineHeight());
    ++fontRevision_;
}

void RendererConfig::Apply(const FontSpec& font, bool wrap) {
    wrap_ = wrap;
    if (font == font_) return;
    font_ = font;
    Measure();
}

void RendererConfig::SetTextWidth(double width) { textWidth_ = std::max(0.0, width); }

FontPitch RendererConfig::Pitch() const {
    const ViewFace* face = FindViewFace(font_.face);
    return face ? face->pitch : FontPitch::Proportional;
}

// 0 would mean no wrapping to LineLayout.
double RendererConfig::WrapWidth() const { return wrap_ ? std::max(1.0, textWidth_) : 0; }

}  // namespace velmora
