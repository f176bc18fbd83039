#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace velmora::coderepair {

// Copies `text` into `target` (as long) for a pass that converts in place. The copy of a large
// text takes a while and dispatches nothing, so it is made in stretches and asks `goOn` between
// them, when given; a no stops it short and returns false, and the caller drops the copy.
bool CopyInStretches(std::string_view text, std::span<char> target, const std::function<bool()>& goOn = {});

}  // namespace velmora::coderepair
