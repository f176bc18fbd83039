#include "navigation/list_entry_text.h"

#include <gtest/gtest.h>

#include "viewer/cp932.h"

namespace velmora {
namespace {

TEST(ListEntryDisplayText, ShowsControlBytesAndACutCharacterAsMarks) {
    const std::u16string mark(1, cp932::kReplacementMark);
    EXPECT_EQ(ListEntryDisplayText("\x82\xA0\r\n\tx\x01\x7F"), u"あ←↓→x^A^?");
    // An excerpt cut after the first byte of "い" (82 A2).
    EXPECT_EQ(ListEntryDisplayText("a\x82"), u"a" + mark);
}

}  // namespace
}  // namespace velmora
