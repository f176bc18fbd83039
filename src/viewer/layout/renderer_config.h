#pragma once

#include <cstdint>
#include <memory>

#include "viewer/layout/font_metrics.h"
#include "viewer/layout/line_layout.h"
#include "viewer/layout/view_faces.h"

namespace velmora {

// A colour as the painting uses it, 8 bits a channel.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct ViewColours {
    Rgba text{0, 0, 0};
    Rgba background{255, 255, 255};
    Rgba selectedText{255, 255, 255};
    Rgba selectedBackground{0, 0, 128};
    // Behind the hits of a search, apart from the selection's colour, under the text's colour.
    Rgba markedBackground{255, 255, 128};
};

// Everything the layout and the painting read about how the text is drawn: the face, its
// size and pitch, its metrics and advances, the wrap width and the colours. A settings change
// is one call here; the layouts made before it see from FontRevision and WrapWidth what of
// them is stale. The metrics source must outlive the configuration.
class RendererConfig {
public:
    RendererConfig(const FontMetricsSource& source, FontSpec font, bool wrap);
    RendererConfig(const RendererConfig&) = delete;
    RendererConfig& operator=(const RendererConfig&) = delete;

    // The viewer's settings. The font is measured anew only when it differs.
    void Apply(const FontSpec& font, bool wrap);
    // The metrics source answers differently now (the view moved to a screen of another
    // resolution): the font is measured again.
    void Remeasure() { Measure(); }
    // The width of the text area in pixels: rows break there while wrapping is on.
    void SetTextWidth(double width);
    void SetColours(const ViewColours& colours) { colours_ = colours; }

    const FontSpec& Font() const { return font_; }
    // The pitch of an offered face; a face the menu does not offer counts as proportional.
    FontPitch Pitch() const;
    bool Wrap() const { return wrap_; }
    // Where rows break, in pixels (at least 1 while wrapping); 0 without wrapping.
    double WrapWidth() const;
    const FontMetrics& Metrics() const { return *metrics_; }
    // Shared with every line laid out in this font, which keeps them alive as long as it lives.
    const std::shared_ptr<const Advances>& GetAdvances() const { return advances_; }
    int LineHeight() const { return lineHeight_; }
    int Ascent() const { return metrics_->Ascent(); }
    const ViewColours& Colours() const { return colours_; }
    // Counts the font changes: a layout made under an older count is stale.
    std::uint64_t FontRevision() const { return fontRevision_; }

private:
    void Measure();

    const FontMetricsSource* source_;
    FontSpec font_;
    bool wrap_;
    double textWidth_ = 0;
    std::shared_ptr<const FontMetrics> metrics_;
    std::shared_ptr<const Advances> advances_;
    int lineHeight_ = 1;
    std::uint64_t fontRevision_ = 0;
    ViewColours colours_;
};

}  // namespace velmora
