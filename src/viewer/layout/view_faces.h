#pragma once

#include <span>
#include <string_view>

namespace velmora {

enum class FontPitch { Proportional, Fixed };

// A face that the View menu offers, with the installed font drawn to the same metrics that
// stands in for it where the face itself is missing.
struct ViewFace {
    std::string_view name;
    std::string_view substitute;
    FontPitch pitch;
    // A Mincho (serif) face rather than a Gothic (sans-serif) one.
    bool serif;
};

// The four faces: "ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳ Ｐ明朝", "ＭＳ 明朝" (UTF-8).
std::span<const ViewFace> ViewFaces();

// The face of that name, or nullptr for a face the menu does not offer.
const ViewFace* FindViewFace(std::string_view name);

}  // namespace velmora
