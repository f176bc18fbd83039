#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace velmora {

// Maps the fresh pages of a large block ahead of the thread that fills it from the front. The
// first write to each page of a new block costs a trip into the system (for hundreds of MB,
// more than the filling itself); helper threads take those trips meanwhile, stretch by stretch
// from the front, without touching the bytes, so the filler finds its pages mapped. Where the
// system offers no such mapping, nothing happens and the filler maps its own pages as before.
// No thread outlives the mapper: the destructor stops and joins them.
class PageMapper {
public:
    PageMapper(char* block, std::size_t size);
    ~PageMapper();
    PageMapper(const PageMapper&) = delete;
    PageMapper& operator=(const PageMapper&) = delete;

private:
    void MapStretches();

    char* const block_;
    const std::size_t size_;
    std::atomic<std::size_t> next_ = 0;
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace velmora
