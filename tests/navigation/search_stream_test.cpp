#include "navigation/search_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "navigation/search_file.h"
#include "platform/failure.h"
#include "support/temp_folder.h"
#include "viewer/text_file.h"

namespace velmora {
namespace {

// What a viewer finds after loading the bytes: the reference the streaming search must match.
bool LoadedTextHolds(const std::string& stored, const std::string& key) {
    return DocumentText(NormalizeLineBreaks(stored)).Find(key, 0, -1) >= 0;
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
    ASSERT_EQ(LoadedTextHolds(c.stored, c.key), c.found) << "the case itself is wrong";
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
TEST(StreamSearchRandom, AgreesWithTheLoadedText) {
    std::mt19937 random(7);
    const std::string alphabet("\x82\xA0\x88\x9F\x40\x41\x61\r\n\0", 10);
    for (int round = 0; round < 3000; ++round) {
        std::string stored(random() % 40, ' ');
        for (char& c : stored) c = alphabet[random() % alphabet.size()];
        const std::string loaded = NormalizeLineBreaks(stored);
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
        EXPECT_EQ(StreamHolds(stored, key, cuts), LoadedTextHolds(stored, key))
            << "round " << round;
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
        EXPECT_EQ(StreamHolds(stored, key, cuts), LoadedTextHolds(stored, key))
            << "round " << round;
    }
}

class FileContainsTextTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) { return folder.Write(name, bytes); }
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
    const auto expectCannotOpen = [](const std::string& path) {
        try {
            FileContainsText(path, "a");
            ADD_FAILURE() << path << " was opened";
        } catch (const Failure& failure) {
            EXPECT_EQ(std::string(failure.what()), CannotOpenFileMessage(path));
        }
    };
    expectCannotOpen(folder.path + "/missing.txt");
    expectCannotOpen(folder.path);  // a folder
    // Held open without sharing by someone else.
    const std::string held = Write("held.txt", "a");
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    expectCannotOpen(held);
    ::close(fd);
    EXPECT_TRUE(FileContainsText(held, "a"));
}

}  // namespace
}  // namespace velmora
