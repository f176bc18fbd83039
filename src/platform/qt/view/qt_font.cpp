#include "platform/qt/view/qt_font.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>

#include "viewer/layout/view_faces.h"

namespace velmora::qt {

QFont QtFont(const FontSpec& spec, double dpi) {
    QFont font(QString::fromStdString(spec.face));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.points * dpi / 72.0))));
    // Where neither the face nor its substitute is installed, the system's font matching picks
    // one of the same kind: fixed or proportional, Mincho (serif) or Gothic (sans serif).
    if (const ViewFace* face = FindViewFace(spec.face)) {
        font.setStyleHint(face->serif ? QFont::Serif : QFont::SansSerif);
        font.setFixedPitch(face->pitch == FontPitch::Fixed);
    }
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
    return std::make_shared<QtFontMetrics>(Font(font));
}

}  // namespace velmora::qt
