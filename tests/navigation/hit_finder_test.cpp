/*
 * Compares HitFinder, which searches a text in parts and on several threads, with a plain loop
 * over DocumentText::Find that serves as the reference. Both helpers go on HitStep after the last
 * hit and stop at kNoPosition, so their lists must be equal. Random texts vary the part size, the
 * matches per part and the threads; the last test covers searches without a hit.
 */
#include "navigation/hit_finder.h"

#include <gtest/gtest.h>

#include <random>

#include "navigation/search.h"

namespace velmora {
namespace {

using namespace index_literals;

// The hits that the one-by-one search lists: each search starts HitStep after the last hit.
std::vector<Position> OneByOne(const DocumentText& text, const std::string& key) {
    std::vector<Position> hits;
    for (Position hit = text.Find(key, 0_pos, -1); hit != kNoPosition; hit = text.Find(key, hit + HitStep, -1))
        hits.push_back(hit);
    return hits;
}

std::vector<Position> ThroughFinder(const DocumentText& text, const std::string& key, unsigned threads,
                                    std::int64_t partSize, std::size_t matchesPerPart) {
    HitFinder finder(text, key, threads, partSize, matchesPerPart);
    std::vector<Position> hits;
    for (Position hit = finder.Next(0_pos); hit != kNoPosition; hit = finder.Next(hit + HitStep))
        hits.push_back(hit);
    return hits;
}

TEST(HitFinder, ListsWhatTheOneByOneSearchListsWhateverTheParts) {
    std::mt19937 random(5);
    // Double-byte characters whose trail bytes look like the key's lead byte, CR LF, ASCII.
    const std::vector<std::string> pieces = {"\x82\xA0", "\x83\x82", "\x82\x83", "a", "ab", "\r\n", "\x83\x41"};
    // The bytes 82 83 are a piece of their own, but they also arise where 83 82 is followed by 83
    // 41. There they belong to two characters and are no hit.
    const std::vector<std::string> keys = {"\x82\x83", "a", "ab", "\x83\x82\x82", "aaa"};
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        const int count = static_cast<int>(random() % 200);
        for (int i = 0; i < count; ++i) bytes += pieces[random() % pieces.size()];
        const DocumentText text(bytes);
        const std::string& key = keys[random() % keys.size()];
        // Parts of 1 or 2 bytes are shorter than the key aaa, so its hits have to be found across
        // the borders of parts.
        const auto partSize = static_cast<std::int64_t>(1 + random() % 40);
        const std::size_t matchesPerPart = 1 + random() % 6;
        for (unsigned threads : {1u, 3u}) {
            ASSERT_EQ(ThroughFinder(text, key, threads, partSize, matchesPerPart), OneByOne(text, key))
                << "round " << round << ", part size " << partSize << ", " << matchesPerPart << " matches a part";
        }
    }
}

TEST(HitFinder, AnEmptyKeyOrAKeyLongerThanTheTextHasNoHit) {
    const DocumentText text(std::string("abc"));
    EXPECT_EQ(HitFinder(text, "").Next(0_pos), kNoPosition);
    EXPECT_EQ(HitFinder(text, "abcd").Next(0_pos), kNoPosition);
    EXPECT_EQ(HitFinder(text, "c").Next(3_pos), kNoPosition);
}

}  // namespace
}  // namespace velmora
