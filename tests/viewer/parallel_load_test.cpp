/*
 * Checks that a text read in several byte ranges at once comes out with the same bytes and line
 * starts as the same file normalized in one go. Most texts are held in memory and served through a
 * reader callback, so a test can choose the cuts between ranges and make a reading come short,
 * throw or change. The other tests check that a failed or abandoned load passes its exception on
 * and leaves the viewer's old text, and that real files load alike for different thread counts.
 */
#include "viewer/parallel_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <new>
#include <random>
#include <set>
#include <thread>

#include "platform/failure.h"
#include "support/temp_folder.h"
#include "viewer/text_file.h"
#include "viewer/viewer.h"

namespace velmora {
namespace {

// A file in memory, read as the loader reads one.
ReadAt ReaderOf(const std::string& file) {
    // The callback refers to the string, which must outlive it. An offset beyond the file's size
    // would wrap the unsigned subtraction; at exactly the size the result is 0 bytes.
    return [&file](char* into, std::size_t count, std::uint64_t offset) {
        const std::size_t n = std::min<std::size_t>(count, file.size() - offset);
        std::copy_n(file.data() + offset, n, into);
        return n;
    };
}

// The one-thread loader's result, line starts included.
void ExpectSameAsOneThread(const DocumentText& text, const std::string& file) {
    const DocumentText expected(NormalizeLineBreaks(file));
    ASSERT_EQ(text.Bytes(), expected.Bytes());
    // Comparing the counts first keeps the loop below within both line tables.
    ASSERT_EQ(text.LineCount(), expected.LineCount());
    for (LineIndex line(0); line < text.LineCount(); ++line) ASSERT_EQ(text.LineStart(line), expected.LineStart(line)) << "line " << line;
}

struct CutCase {
    const char* name;
    std::string file;
    // Offsets where a cut between two ranges is awkward for this text.
    std::vector<std::uint64_t> awkward;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The length is passed because a string built from the pointer alone would end at the first NUL.
std::string WithNul(const char* s, std::size_t n) { return std::string(s, n); }

// The cuts for `threads` ranges: the awkward places first, then even cuts to make up the number.
std::vector<std::vector<std::uint64_t>> CutsFor(const CutCase& c, unsigned threads) {
    if (threads == 1) return {{}};
    if (threads == 2) {
        std::vector<std::vector<std::uint64_t>> each;
        for (std::uint64_t at : c.awkward) each.push_back({at});
        return each;
    }
    // The set sorts the offsets and merges repeats: {3, 2, 6, 10} becomes 2, 3, 6, 10. Seven
    // threads leave room for six cuts, so two even ones may join these four; a very short text can
    // end up with fewer cuts.
    std::set<std::uint64_t> cuts(c.awkward.begin(), c.awkward.end());
    for (std::uint64_t at : EvenCuts(c.file.size(), threads))
        if (cuts.size() < threads - 1) cuts.insert(at);
    return {{cuts.begin(), cuts.end()}};
}

class CutTexts : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutTexts, GiveTheOneThreadTextWithOneTwoAndSevenThreads) {
    const CutCase& c = GetParam();
    for (unsigned threads : {1u, 2u, 7u}) {
        for (const std::vector<std::uint64_t>& cuts : CutsFor(c, threads)) {
            SCOPED_TRACE(::testing::Message() << threads << " threads, first cut " << (cuts.empty() ? 0 : cuts[0]));
            ExpectSameAsOneThread(ReadTextInRanges("f", c.file.size(), ReaderOf(c.file), cuts), c.file);
        }
    }
}

// Each line is 14 bytes, with its CR at offset 12 and its LF at 13, so a cut at 14 * k + 13 falls
// between the two.
const std::string kLines = Repeat("line of text\r\n", 40);  // 560 bytes, more than a block

// The offsets follow from the bytes, so a changed text needs them worked out again. In
// CrLfSplitAcrossRanges, 13, 27, 195 and 559 part a CR from its LF, while 300 falls inside a line.
// In LoneCrAtARangeEnd, 3 comes right after the lone CR, and 10 is the file's size, which leaves
// the last range empty. In DoubleByteCharacterSplit each cut parts the two bytes of a character.
INSTANTIATE_TEST_SUITE_P(
    Table, CutTexts,
    ::testing::Values(
        CutCase{"CrLfSplitAcrossRanges", kLines, {13, 27, 13 * 14 + 13, 300, 559}},
        CutCase{"LoneCrAtARangeEnd", "ab\rcd\r\nef\r", {3, 2, 6, 10}},
        CutCase{"LoneLfAtARangeStart", "ab\ncd" + kLines + "x\n", {2, 3, 100, 566}},
        CutCase{"NulsAtBothSidesOfACut", WithNul("ab\r\0\0\ncd\0\0ef\r\n", 15), {4, 3, 5, 9, 10}},
        CutCase{"OnlyNuls", WithNul("\0\0\0\0", 4), {1, 2, 3}},
        CutCase{"CrAndNulsEndTheText", WithNul("ab\r\0\0", 5), {2, 3, 4}},
        CutCase{"DoubleByteCharacterSplit", Repeat("\x82\xA0\x93\xFA\r\n", 30) + "\x82\xA0", {1, 3, 7, 181}},
        CutCase{"LfOnlyText", Repeat("a line\n", 100), {6, 7, 350, 699}},
        CutCase{"CrOnlyText", Repeat("a line\r", 100), {6, 7, 350, 699}},
        CutCase{"TextStartsWithLf", "\n" + kLines, {1, 2, 200}},
        CutCase{"LfTextWithNulsInsideBlocks",
                Repeat(WithNul("abc\0def\nghij\r\0\nkl\n\n", 20), 12),
                {8, 12, 13, 14, 120}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ParallelLoad, RandomTextsWithRandomCutsGiveTheOneThreadText) {
    std::mt19937 random(11);
    const char rare[] = {'\r', '\n', '\0', '\x82'};
    for (int round = 0; round < 120; ++round) {
        std::string file = Repeat("abc\r\n", 1 + static_cast<int>(random() % 60));
        // Mostly CR LF text; in half of the rounds nothing needs a change.
        if (round % 2) {
            for (int k = static_cast<int>(random() % 5); k >= 0; --k) file[random() % file.size()] = rare[random() % 4];
        }
        std::vector<std::uint64_t> cuts(random() % 7);
        // The added 1 lets a cut land on the file's end. Cuts may also be 0 or equal to each
        // other, so empty ranges occur at the ends and in the middle.
        for (auto& cut : cuts) cut = random() % (file.size() + 1);
        std::sort(cuts.begin(), cuts.end());
        SCOPED_TRACE(round);
        ExpectSameAsOneThread(ReadTextInRanges("f", file.size(), ReaderOf(file), cuts), file);
    }
}

TEST(ParallelLoad, AFailureInOneRangeReachesTheCallerAsItWasThrown) {
    const std::string clean = kLines;
    const std::string lf = Repeat("a line\n", 100);
    for (const std::string* file : {&clean, &lf}) {
        for (unsigned threads : {2u, 7u}) {
            const std::vector<std::uint64_t> cuts = EvenCuts(file->size(), threads);
            // The callback knows a range only by its offset, so the reading that starts at the
            // first cut is the one made to fail while the others go on normally.
            const std::uint64_t failingRange = cuts[0];  // the second range
            // The file ends early there, as one that shrank while it was read.
            ReadAt shrunk = [&](char* into, std::size_t count, std::uint64_t offset) {
                return offset == failingRange ? count / 2 : ReaderOf(*file)(into, count, offset);
            };
            try {
                ReadTextInRanges("/the/file", file->size(), shrunk, cuts);
                ADD_FAILURE() << "a short read was taken";
            } catch (const Failure& failure) {
                EXPECT_EQ(failure.what(), CannotOpenFileMessage("/the/file"));
            }
            ReadAt throwing = [&](char* into, std::size_t count, std::uint64_t offset) -> std::size_t {
                if (offset == failingRange) throw std::bad_alloc();
                return ReaderOf(*file)(into, count, offset);
            };
            // This is no Failure, so it shows that the exception keeps its type on its way to the
            // caller.
            EXPECT_THROW(ReadTextInRanges("/the/file", file->size(), throwing, cuts), std::bad_alloc);
            if (file != &lf) continue;
            // A text that needs changes is read twice; here the file changes between the two
            // readings and holds more breaks than were counted.
            // The ranges are read on several threads at once.
            std::map<std::uint64_t, int> reads;
            std::mutex readsLock;
            ReadAt changing = [&](char* into, std::size_t count, std::uint64_t offset) {
                const std::size_t got = ReaderOf(*file)(into, count, offset);
                // The threads share the map, and operator[] may insert into it. The copy above
                // needs no lock, as the file's bytes stay unchanged.
                const std::lock_guard<std::mutex> lock(readsLock);
                // The first reading of an offset gives the true bytes, a later one nothing but
                // LFs. The 700 bytes hold 100 breaks at first, which makes 800 bytes once
                // expanded; 700 breaks would make 1400.
                if (++reads[offset] > 1) std::fill_n(into, got, '\n');
                return got;
            };
            EXPECT_THROW(ReadTextInRanges("/the/file", file->size(), changing, cuts), Failure);
        }
    }
}

TEST(ParallelLoad, AFailedLoadLeavesTheViewersDocument) {
    testing::TempFolder folder;
    const std::string path = folder.Write("a.txt", "new\r\n");
    Viewer viewer("RichEdit1", {}, nullptr);
    viewer.SetText("old\r\n");
    // Read as if the file had shrunk after it was opened.
    const auto failing = [&] {
        // Every reading reports one byte less than asked. The file on disk is not read here; its
        // path only serves the message.
        return ReadTextInRanges(path, 100, [](char*, std::size_t count, std::uint64_t) { return count - 1; }, {50});
    };
    EXPECT_THROW(viewer.Load(failing), Failure);
    EXPECT_EQ(viewer.Document().Bytes(), "old\r\n");
}

TEST(ParallelLoad, AProgressThatThrowsGivesTheLoadUpOnceEveryRangeHasEnded) {
    const std::string file = Repeat("a line\r\n", 1000);
    // Counts the readings under way. It must be back at 0 once Load has thrown, since the reader
    // refers to locals of this test and a thread still running could outlive them.
    std::atomic<int> reading = 0;
    // Slow ranges, so that the progress is asked while they are read.
    const ReadAt slow = [&](char* into, std::size_t count, std::uint64_t offset) {
        ++reading;
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        const std::size_t got = ReaderOf(file)(into, count, offset);
        --reading;
        return got;
    };
    struct GivenUp {};
    int asked = 0;
    const LoadProgress giveUp = [&](std::uint64_t, std::uint64_t) {
        ++asked;
        throw GivenUp();
    };
    Viewer viewer("RichEdit1", {}, nullptr);
    viewer.SetText("old\r\n");
    EXPECT_THROW(viewer.Load([&] {
        return ReadTextInRanges("f", file.size(), slow, EvenCuts(file.size(), 4), giveUp);
    }),
                 GivenUp);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(reading.load(), 0);
    EXPECT_EQ(viewer.Document().Bytes(), "old\r\n");
}

TEST(ParallelLoad, FilesReadWithOneTwoAndSevenThreadsGiveTheOneThreadText) {
    testing::TempFolder folder;
    std::string mixed;  // lone LFs now and then
    // Only 300 of the 300,000 lines end in a lone LF, so nearly all breaks stay as they are, yet
    // the text as a whole needs changes.
    for (int i = 0; i < 300000; ++i) mixed += i % 1000 == 999 ? "lone\n" : "line of text\r\n";
    const std::string clean = Repeat("\x93\xFA\x96\x7B\x8C\xEA\r\n", 500000);
    const std::string& lines = mixed;
    for (const std::string* file : {&lines, &clean}) {
        const std::string path = folder.Write("a.txt", *file);
        for (unsigned threads : {1u, 2u, 7u}) {
            SCOPED_TRACE(threads);
            ExpectSameAsOneThread(LoadTextFile(path, threads), *file);
        }
    }
}

}  // namespace
}  // namespace velmora
