#include "navigation/list_entry_text.h"

#include <gtest/gtest.h>

#include "viewer/cp932.h"

namespace velmora {
namespace {

TEST(ListEntryDisplayText, ShowsControlBytesAsTheViewDoesAndDropsACutCharacter) {
    const std::u16string mark(1, cp932::kReplacementMark);
    const struct {
        std::string entry;
        std::u16string shown;
    } cases[] = {
        {"\x82\xA0\r\n\tx\x01\x7F", u"あ←↓→x\u2401\u2421"},
        // An excerpt cut after the first byte of "い" (82 A2).
        {"a\x82", u"a"},
        {"\x82", u""},
        // A lead byte inside the entry that has no trail byte stays a mark; so does a byte
        // that forms no character at the end.
        {"\x82 a\x82", mark + u" a"},
        {"a\x80", u"a" + mark},
    };
    for (const auto& c : cases) EXPECT_EQ(ListEntryDisplayText(c.entry), c.shown) << c.entry;
}

}  // namespace
}  // namespace velmora
