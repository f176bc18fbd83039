/*
 * Copies a text by memcpy, 16 MiB at a time, so a caller can cancel partway.
 */
#include "coderepair/working_copy.h"

#include <algorithm>
#include <cstring>

namespace velmora::coderepair {
namespace {

// A few milliseconds of copying.
constexpr std::size_t kStretch = std::size_t{16} << 20;

}  // namespace

bool CopyInStretches(std::string_view text, std::span<char> target, const std::function<bool()>& goOn) {
    for (std::size_t at = 0; at < text.size(); at += kStretch) {
        // Not asked before the first stretch, so a text up to 16 MiB always completes.
        if (goOn && at > 0 && !goOn()) return false;
        // The minimum trims the last stretch: 40 MiB goes as 16, 16 and 8.
        std::memcpy(target.data() + at, text.data() + at, std::min(kStretch, text.size() - at));
    }
    return true;
}

}  // namespace velmora::coderepair
