#include "platform/combo_box.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::platform {
namespace {

struct CompletionCase {
    const char* typed;
    const char* offered;
};

// History, newest first: "ABC", "ＡＢＣ", "abcd", "漢字かな", "AB".
constexpr CompletionCase kCompletionCases[] = {
    {"abc", "abcd"},  // the same letters in another case are no prefix of "ABC"
    {"ABC", ""},      // an entry equal to the typed text adds nothing
    {"AB", "ABC"},    // the newest entry of which the typed text is a prefix
    {"A", "ABC"},       {"a", "abcd"},
    {"ａｂｃ", ""},  // full-width letters in another case
    {"ＡＢ", "ＡＢＣ"}, {"漢字", "漢字かな"},
    {"BC", ""},    // an entry that holds the text, but not at its start
    {"ABCD", ""},  // longer than every entry it begins like
    {"", ""},      // nothing typed, nothing offered
};

TEST(ComboBoxCompletion, OffersOnlyAnEntryThatBeginsWithExactlyTheTypedText) {
    ComboBox box("ComboBox1", {});
    for (const char* entry : {"AB", "漢字かな", "abcd", "ＡＢＣ", "ABC"}) box.Insert(0, entry);
    for (const CompletionCase& c : kCompletionCases)
        EXPECT_EQ(box.CompletionOf(c.typed), c.offered) << "typed " << c.typed;
}

}  // namespace
}  // namespace velmora::platform
