#include "platform/list_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::platform {
namespace {

// Entries of every size around the storage's blocks of 1 MiB: empty ones, one that fills a
// block nearly to its end, one longer than a block, and small ones after each.
std::vector<std::string> EntriesAcrossBlocks() {
    std::vector<std::string> entries = {"a", "", std::string((1u << 20) - 3, 'b'), "cdef", "", "g"};
    entries.push_back(std::string((3u << 20) + 5, 'h'));
    entries.push_back("ij");
    for (int i = 0; i < 1000; ++i) entries.push_back(std::string(static_cast<std::size_t>(i % 97), static_cast<char>('k' + i % 9)));
    return entries;
}

TEST(ListBox, KeepsEveryEntryAsItWasAddedAlsoAfterAnEmptying) {
    ListBox list("ListBox1", {});
    const std::vector<std::string> entries = EntriesAcrossBlocks();
    for (int fill = 0; fill < 2; ++fill) {
        list.Clear();
        // The second fill reuses the blocks in another order of sizes.
        for (std::size_t i = 0; i < entries.size(); ++i) list.Add(entries[fill == 0 ? i : entries.size() - 1 - i]);
        ASSERT_EQ(list.Count(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            ASSERT_EQ(list.Item(i), entries[fill == 0 ? i : entries.size() - 1 - i]) << "fill " << fill << ", entry " << i;
    }
    EXPECT_EQ(list.Item(entries.size()), "");
}

}  // namespace
}  // namespace velmora::platform
