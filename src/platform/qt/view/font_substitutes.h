#pragma once

namespace velmora::qt {

// Maps the four faces that the view offers ("ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳ Ｐ明朝",
// "ＭＳ 明朝") to the IPA fonts, which are drawn to the same metrics, for systems that lack
// them. Called once at start-up, before the first window.
void RegisterFontSubstitutes();

}  // namespace velmora::qt
