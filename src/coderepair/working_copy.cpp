#include "coderepair/working_copy.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace velmora::coderepair {
namespace {

// From this size on, malloc gives a block a mapping of its own, so the advice concerns the
// copy alone.
constexpr std::size_t kOwnMappingSize = std::size_t{32} << 20;

void AdviseLargePages([[maybe_unused]] char* block, [[maybe_unused]] std::size_t size) {
#if defined(__linux__)
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(page - 1);
    // Only a hint: when the system declines, the copy takes ordinary pages.
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// A few milliseconds of copying.
constexpr std::size_t kStretch = std::size_t{16} << 20;

}  // namespace

std::string MakeWorkingCopy(std::string_view text, const std::function<bool()>& goOn) {
    std::string copy;
    // Reserving maps the block without touching its pages; the appends then fill them.
    copy.reserve(text.size());
    if (text.size() >= kOwnMappingSize) AdviseLargePages(copy.data(), text.size());
    for (std::size_t at = 0; at < text.size(); at += kStretch) {
        if (goOn && at > 0 && !goOn()) break;
        copy.append(text.substr(at, kStretch));
    }
    return copy;
}

}  // namespace velmora::coderepair
