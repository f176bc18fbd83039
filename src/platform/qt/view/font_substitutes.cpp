/*
 * Hands each face of the viewer's face table, with its substitute family, to Qt's font matching,
 * which falls back on the substitute where the face is missing.
 */
#include "platform/qt/view/font_substitutes.h"

#include <QFont>
#include <QString>

#include "viewer/layout/view_faces.h"

namespace velmora::qt {

void RegisterFontSubstitutes() {
    for (const ViewFace& face : ViewFaces()) {
        QFont::insertSubstitution(QString::fromUtf8(face.name.data(), static_cast<qsizetype>(face.name.size())),
                                  QString::fromUtf8(face.substitute.data(),
                                                    static_cast<qsizetype>(face.substitute.size())));
    }
}

}  // namespace velmora::qt
