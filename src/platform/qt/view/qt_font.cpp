#include "platform/qt/view/qt_font.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>

namespace velmora::qt {

QFont QtFont(const FontSpec& spec) {
    QFont font(QString::fromStdString(spec.face));
    font.setPointSize(std::max(1, spec.points));
    // Text is drawn in runs placed at the sum of the characters' own advances; kerning
    // would shift glyphs inside a run away from those places.
    font.setKerning(false);
    return font;
}

QtFontMetrics::QtFontMetrics(const QFont& font) : metrics_(font) {
    // A half-width cell is half an ideographic space: one byte of code page 932 in a
    // fixed-pitch face.
    halfWidth_ = metrics_.horizontalAdvance(QChar(0x3000)) / 2;
    if (halfWidth_ <= 0) halfWidth_ = metrics_.averageCharWidth();
    const QFontMetrics whole(font);
    lineHeight_ = std::max(1, whole.lineSpacing());
    ascent_ = whole.ascent();
}

double QtFontMetrics::AdvanceOf(char16_t c) const { return metrics_.horizontalAdvance(QChar(c)); }

std::shared_ptr<const FontMetrics> QtFontSource::MetricsFor(const FontSpec& font) const {
    return std::make_shared<QtFontMetrics>(QtFont(font));
}

}  // namespace velmora::qt
