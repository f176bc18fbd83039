#include "platform/qt/view/font_substitutes.h"

#include <QFont>
#include <QString>

namespace velmora::qt {

void RegisterFontSubstitutes() {
    static const struct {
        const char* face;
        const char* substitute;
    } kSubstitutes[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ 明朝", "IPAMincho"},
    };
    for (const auto& s : kSubstitutes)
        QFont::insertSubstitution(QString::fromUtf8(s.face), QString::fromUtf8(s.substitute));
}

}  // namespace velmora::qt
