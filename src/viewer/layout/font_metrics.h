#pragma once

#include <memory>
#include <string>

namespace velmora {

// A face name and a size in points, as the viewer's settings hold them.
struct FontSpec {
    std::string face;
    int points = 9;
    bool operator==(const FontSpec&) const = default;
};

// What the layout and the painting need to know of a font. The platform measures it; the
// view model reads it only through this interface.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // The advance of one character, in pixels.
    virtual double AdvanceOf(char16_t c) const = 0;
    // Half of an ideographic space: one byte of code page 932 in a fixed-pitch face.
    virtual double HalfWidth() const = 0;
    // Pixels from one row's top to the next one's (at least 1), and from a row's top to its
    // baseline.
    virtual int LineHeight() const = 0;
    virtual int Ascent() const = 0;
};

// The platform's font matching: the metrics of the font that stands for a face and a size.
class FontMetricsSource {
public:
    virtual ~FontMetricsSource() = default;
    virtual std::shared_ptr<const FontMetrics> MetricsFor(const FontSpec& font) const = 0;
};

}  // namespace velmora
