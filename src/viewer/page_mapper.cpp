#include "viewer/page_mapper.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

// Mapping scales to a few threads only: past that, they wait for each other inside the system.
constexpr unsigned kThreads = 2;
// A stretch is mapped in one call; small enough that the filler soon finds the first ones done.
constexpr std::size_t kStretch = std::size_t{2} << 20;
// Below this, the filler's own page faults are few.
constexpr std::size_t kSmallestBlock = std::size_t{16} << 20;

#if defined(__linux__)
#if !defined(MADV_POPULATE_WRITE)
constexpr int MADV_POPULATE_WRITE = 23;
#endif
// Maps the whole pages of [begin, end) writable without writing to them; false where the
// system does not know how.
bool MapPages(char* begin, char* end) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
    if (last <= first) return true;
    return ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0;
}
constexpr bool kCanMap = true;
#else
bool MapPages(char*, char*) { return false; }
constexpr bool kCanMap = false;
#endif

}  // namespace

PageMapper::PageMapper(char* block, std::size_t size) : block_(block), size_(size) {
    if (!kCanMap || size < kSmallestBlock) return;
    try {
        for (unsigned i = 0; i < std::min(kThreads, std::max(1u, std::thread::hardware_concurrency())); ++i)
            threads_.emplace_back([this] { MapStretches(); });
    } catch (const std::system_error&) {
        // Without threads, the filler maps its own pages: slower, not wrong.
    }
}

PageMapper::~PageMapper() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
}

void PageMapper::MapStretches() {
    while (!stop_.load(std::memory_order_relaxed)) {
        const std::size_t at = next_.fetch_add(kStretch, std::memory_order_relaxed);
        if (at >= size_) return;
        if (!MapPages(block_ + at, block_ + std::min(size_, at + kStretch))) {
            stop_ = true;
            return;
        }
    }
}

}  // namespace velmora
