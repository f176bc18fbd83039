#include "navigation/search_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "navigation/search_file.h"
#include "platform/failure.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"
#include "viewer/text_file.h"

namespace velmora {
namespace {

// What a viewer finds after loading the bytes: the streaming search must find the same.
bool LoadedTextHolds(const std::string& stored, const std::string& key) {
    return DocumentText(NormalizeLineBreaks(stored)).Find(key, Position(0), -1) != kNoPosition;
}

// The stored bytes in text form, by the loading rules written out here apart from the
// program's own code: NUL bytes dropped, then CR LF, a lone CR and a lone LF each one CR LF.
std::string TextForm(const std::string& stored) {
    std::string withoutNul;
    for (char c : stored)
        if (c != '\0') withoutNul += c;
    std::string text;
    for (std::size_t i = 0; i < withoutNul.size(); ++i) {
        if (withoutNul[i] == '\r' || withoutNul[i] == '\n') {
            text += "\r\n";
            if (withoutNul[i] == '\r' && i + 1 < withoutNul.size() && withoutNul[i + 1] == '\n')
                ++i;
        } else {
            text += withoutNul[i];
        }
    }
    return text;
}

// The reference for both: the text form decoded into characters by the code page's byte
// ranges (a lead byte 81-9F or E0-FC and a trail byte 40-7E or 80-FC make one character), and
// the key looked for at every character start where it also ends on one.
bool DecodedTextHolds(const std::string& stored, const std::string& key) {
    const std::string text = TextForm(stored);
    const auto in = [](char c, int low, int high) {
        const int b = static_cast<unsigned char>(c);
        return b >= low && b <= high;
    };
    std::vector<bool> startsAt(text.size() + 1, false);
    for (std::size_t i = 0; i < text.size();) {
        startsAt[i] = true;
        const bool lead = in(text[i], 0x81, 0x9F) || in(text[i], 0xE0, 0xFC);
        const bool trailNext =
            i + 1 < text.size() && (in(text[i + 1], 0x40, 0x7E) || in(text[i + 1], 0x80, 0xFC));
        i += lead && trailNext ? 2 : 1;
    }
    startsAt[text.size()] = true;
    if (key.empty()) return false;
    for (std::size_t at = 0; at + key.size() <= text.size(); ++at)
        if (startsAt[at] && startsAt[at + key.size()] && text.compare(at, key.size(), key) == 0)
            return true;
    return false;
}

// Feeds the bytes in pieces cut at the given sizes (the rest as one last piece).
bool StreamHolds(const std::string& stored, const std::string& key,
                 const std::vector<std::size_t>& cuts) {
    StreamTextSearch search(key);
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        const std::size_t size = std::min(cut, stored.size() - at);
        search.Feed(std::string_view(stored).substr(at, size));
        at += size;
    }
    search.Feed(std::string_view(stored).substr(at));
    return search.Finish();
}

bool StreamHoldsByteByByte(const std::string& stored, const std::string& key) {
    return StreamHolds(stored, key, std::vector<std::size_t>(stored.size(), 1));
}

struct StreamCase {
    const char* name;
    std::string stored;
    std::string key;
    bool found;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class StreamSearch : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamSearch, FindsWhatTheLoadedTextHoldsWhereverThePiecesEnd) {
    const StreamCase& c = GetParam();
    ASSERT_EQ(DecodedTextHolds(c.stored, c.key), c.found) << "the case itself is wrong";
    EXPECT_EQ(LoadedTextHolds(c.stored, c.key), c.found);
    EXPECT_EQ(StreamHolds(c.stored, c.key, {}), c.found);
    EXPECT_EQ(StreamHoldsByteByByte(c.stored, c.key), c.found);
    for (std::size_t cut = 1; cut < c.stored.size(); ++cut)
        EXPECT_EQ(StreamHolds(c.stored, c.key, {cut}), c.found) << "cut after " << cut;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamSearch,
    ::testing::Values(
        StreamCase{"Plain", "the quick brown fox", "brown", true},
        StreamCase{"Absent", "the quick brown fox", "crown", false},
        StreamCase{"CaseCounts", "ABC", "abc", false},
        StreamCase{"AtTheVeryEnd", "xxxxab", "ab", true},
        StreamCase{"AsciiLetterInsideADoubleByteCharacter", "\x83\x41\x83\x41", "A", false},
        StreamCase{"AsciiLetterAfterADoubleByteCharacter", std::string("\x83\x41\x83\x41") + "A",
                   "A", true},
        StreamCase{"KeyStartingOnATrailByte", "\x82\xA0\x82\xA0", "\xA0\x82", false},
        // The key's lead byte would take the next byte of the text as its trail byte.
        StreamCase{"KeyEndingInALeadByteBeforeATrailByte", "a\x82\xA0", "a\x82", false},
        StreamCase{"KeyEndingInALeadByteAtTheEnd", "xa\x82", "a\x82", true},
        StreamCase{"NulBytesAreDropped", std::string("a\0b\0\0c", 6), "abc", true},
        StreamCase{"LoneLfBecomesCrLf", "one\ntwo", "one\r\ntwo", true},
        StreamCase{"LoneCrBecomesCrLf", "one\rtwo", "e\r\nt", true},
        StreamCase{"CrLfStaysOneBreak", "one\r\ntwo", "\r\n\r\n", false},
        StreamCase{"TwoLoneBreaks", "one\n\rtwo", "\r\n\r\n", true},
        StreamCase{"LoneCrAtTheEnd", "one\r", "one\r\n", true},
        StreamCase{"BreakAfterADoubleByteCharacter", "\x82\xA0\n\x82\xA2", "\n\x82\xA2", true},
        StreamCase{"LongRunOfDoubleByteCharacters", std::string(600, '\x88') + "\x88\x9F",
                   "\x88\x9F", true},
        StreamCase{"LongRunOfDoubleByteCharactersMisaligned",
                   "x" + std::string(600, '\x88') + "\x9F", "\x88\x9F", false}),
    [](const auto& param) { return std::string(param.param.name); });

// Random texts of the bytes that matter (lead and trail bytes, breaks, NUL, ASCII), random
// keys cut from their loaded form, random pieces.
TEST(StreamSearchRandom, AgreesWithAnIndependentDecoding) {
    std::mt19937 random(7);
    const std::string alphabet("\x82\xA0\x88\x9F\x40\x41\x61\r\n\0", 10);
    for (int round = 0; round < 3000; ++round) {
        std::string stored(random() % 40, ' ');
        for (char& c : stored) c = alphabet[random() % alphabet.size()];
        const std::string loaded = TextForm(stored);
        std::string key;
        if (!loaded.empty() && random() % 4 != 0) {
            const std::size_t from = random() % loaded.size();
            key = loaded.substr(from, 1 + random() % 4);
        } else {
            key = std::string(1 + random() % 3, alphabet[random() % 7]);
        }
        std::vector<std::size_t> cuts;
        for (std::size_t left = stored.size(); left > 0;) {
            const std::size_t cut = 1 + random() % 6;
            cuts.push_back(cut);
            left -= std::min(left, cut);
        }
        const bool holds = DecodedTextHolds(stored, key);
        EXPECT_EQ(StreamHolds(stored, key, cuts), holds) << "round " << round;
        EXPECT_EQ(LoadedTextHolds(stored, key), holds) << "round " << round;
    }
}

TEST(StreamSearchRandom, AgreesOnLongTextsCutIntoLargePieces) {
    std::mt19937 random(11);
    const std::string alphabet("\x82\xA0\x88\x9F\x40\x61\r\n", 8);
    for (int round = 0; round < 20; ++round) {
        std::string stored(200000, ' ');
        for (char& c : stored) c = alphabet[random() % alphabet.size()];
        const std::string key = round % 2 ? "\x9F\x40\x88" : "a\x82\xA0\x82\xA0\x61";
        const std::vector<std::size_t> cuts(8, 1 + random() % 60000);
        const bool holds = DecodedTextHolds(stored, key);
        EXPECT_EQ(StreamHolds(stored, key, cuts), holds) << "round " << round;
        EXPECT_EQ(LoadedTextHolds(stored, key), holds) << "round " << round;
    }
}

class FileContainsTextTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        return folder.Write(name, bytes);
    }
    testing::TempFolder folder;
};

TEST_F(FileContainsTextTest, SearchesTheWholeFile) {
    // Longer than several reads: one key split across the first two reads, one at the end.
    const std::string bytes =
        std::string((256u << 10) - 2, 'x') + "needle" + std::string(3u << 20, 'y') + "pin";
    const std::string path = Write("big.txt", bytes);
    EXPECT_TRUE(FileContainsText(path, "needle"));
    EXPECT_TRUE(FileContainsText(path, "pin"));
    EXPECT_FALSE(FileContainsText(path, "needles"));
    EXPECT_FALSE(FileContainsText(path, ""));
}

TEST_F(FileContainsTextTest, AnEmptyFileHoldsNothing) {
    EXPECT_FALSE(FileContainsText(Write("empty.txt", ""), "a"));
}

TEST_F(FileContainsTextTest, FailsWhereAViewerCouldNotLoadTheFile) {
    // Held open without sharing by someone else.
    const std::string held = Write("held.txt", "a");
    const testing::LockedFile holder(held);
    ASSERT_TRUE(holder.Holds());
    try {
        FileContainsText(held, "a");
        ADD_FAILURE() << "opened";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), CannotOpenFileMessage(held));
    }
}

}  // namespace
}  // namespace velmora
