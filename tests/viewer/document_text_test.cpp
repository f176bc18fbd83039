#include "viewer/document_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DocumentText, FindSkipsHitsInsideDoubleByteCharacters) {
    // "ア" is 83 41: its second byte is an "A".
    const DocumentText text(std::string("\x83\x41" "A"));
    EXPECT_EQ(text.Find("A", 0, -1), 2);
}

}  // namespace
}  // namespace velmora
