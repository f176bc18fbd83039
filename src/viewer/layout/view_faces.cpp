/*
 * Holds the offered faces in static storage, so the span and the pointers from FindViewFace stay
 * valid.
 */
#include "viewer/layout/view_faces.h"

#include <algorithm>

namespace velmora {

std::span<const ViewFace> ViewFaces() {
    static constexpr ViewFace kFaces[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic", FontPitch::Proportional, false},
        {"ＭＳ ゴシック", "IPAGothic", FontPitch::Fixed, false},
        {"ＭＳ Ｐ明朝", "IPAPMincho", FontPitch::Proportional, true},
        {"ＭＳ 明朝", "IPAMincho", FontPitch::Fixed, true},
    };
    return kFaces;
}

// The match is exact and on `name` alone: a substitute such as "IPAGothic" gives nullptr.
const ViewFace* FindViewFace(std::string_view name) {
    const auto faces = ViewFaces();
    const auto it = std::find_if(faces.begin(), faces.end(), [name](const ViewFace& f) { return f.name == name; });
    return it == faces.end() ? nullptr : &*it;
}

}  // namespace velmora
