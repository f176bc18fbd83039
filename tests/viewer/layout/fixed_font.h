#pragma once

#include <memory>

#include "viewer/layout/font_metrics.h"
#include "viewer/layout/renderer_config.h"

namespace velmora {

// A font whose advances are known: half-width characters 5 px, the others 10 px, so tab
// stops fall every 40 px; rows are 12 px high.
class FixedFont final : public FontMetricsSource, public FontMetrics {
public:
    double AdvanceOf(char16_t c) const override { return c < 0x100 || (c >= 0xFF61 && c <= 0xFF9F) ? 5.0 : 10.0; }
    double HalfWidth() const override { return 5.0; }
    int LineHeight() const override { return 12; }
    int Ascent() const override { return 10; }
    std::shared_ptr<const FontMetrics> MetricsFor(const FontSpec& /*font*/) const override {
        return std::shared_ptr<const FontMetrics>(std::shared_ptr<const FontMetrics>(), this);
    }
};

// A renderer configuration over the fixed font, without wrapping until WrapAt.
class FixedConfig {
public:
    FixedConfig() : config(font, {"ＭＳ Ｐゴシック", 9}, false) {}
    // Rows break at `width` pixels; 0 turns wrapping off.
    void WrapAt(double width) {
        config.Apply(config.Font(), width > 0);
        config.SetTextWidth(width);
    }

    FixedFont font;
    RendererConfig config;
};

inline std::shared_ptr<const Advances> FixedAdvances() {
    static const FixedFont font;
    return std::make_shared<const Advances>([](char16_t c) { return font.AdvanceOf(c); }, font.HalfWidth());
}

}  // namespace velmora
