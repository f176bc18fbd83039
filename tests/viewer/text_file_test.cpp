/*
 * Checks that every line break of a text comes out as CR LF and every NUL vanishes, for one call
 * over a whole string, for a stream fed in pieces and for a file on disk. A slow walk over single
 * bytes supplies the expected text for the random and the large inputs, so its rule has to change
 * together with the normalizer's. The line starts the stream gathers are held against those
 * DocumentText finds in the same output. The stream needs its calls in order: Feed for each piece,
 * then Finish, and only then are the output and TakeLineStarts read.
 */
#include "viewer/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/failure.h"
#include "support/temp_folder.h"

namespace velmora {
namespace {

struct BreakCase {
    const char* name;
    std::string file;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, BecomeCrLfAndNulIsDropped) {
    EXPECT_EQ(NormalizeLineBreaks(GetParam().file), GetParam().text);
}

// Literals with a NUL inside pass their length, since a std::string built from the bare pointer
// would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaks,
    ::testing::Values(BreakCase{"CrLfStays", "a\r\nb\r\n", "a\r\nb\r\n"},
                      BreakCase{"LoneLf", "a\nb\n", "a\r\nb\r\n"},
                      BreakCase{"LoneCr", "a\rb\r", "a\r\nb\r\n"},
                      BreakCase{"LfCrIsTwoBreaks", "a\n\rb", "a\r\n\r\nb"},
                      BreakCase{"CrCrLf", "a\r\r\nb", "a\r\n\r\nb"},
                      BreakCase{"NulDropped", std::string("a\0b\0\0", 5), "ab"},
                      BreakCase{"NulBetweenCrAndLf", std::string("a\r\0\nb", 5), "a\r\nb"},
                      BreakCase{"Empty", "", ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LineBreakNormalizer, CrAtThePieceEndWaitsForTheNextPiece) {
    ByteBuffer out;
    LineBreakNormalizer normalizer;
    // The first CR and the LF that opens the next piece make one break, while the CR after b meets
    // c and counts alone. The last CR has no successor, so the output is compared only after
    // Finish.
    normalizer.Feed("a\r", out);
    normalizer.Feed("\nb\r", out);
    normalizer.Feed("c\r", out);
    normalizer.Finish(out);
    EXPECT_EQ(out.View(), "a\r\nb\r\nc\r\n");
}

// The byte-by-byte rule, the reference for the block-wise copy.
std::string NormalizeByteByByte(const std::string& file) {
    std::string text;
    for (std::size_t i = 0; i < file.size(); ++i) {
        const char c = file[i];
        if (c == '\0') continue;
        if (c == '\r' || c == '\n') {
            text += "\r\n";
            // A CR LF, with NULs in between dropped, is one break.
            if (c == '\r') {
                std::size_t j = i + 1;
                while (j < file.size() && file[j] == '\0') ++j;
                // Landing on the LF lets the loop's ++i step past it: for CR NUL LF at 0 to 2, i
                // becomes 2 and the walk goes on at 3. Without an LF, i stays and the NULs are
                // skipped one by one above.
                if (j < file.size() && file[j] == '\n') i = j;
            }
            continue;
        }
        text += c;
    }
    return text;
}

TEST(LineBreakNormalizer, AgreesWithTheByteRuleWhateverThePieces) {
    std::mt19937 random(7);
    const char alphabet[] = {'a', '\x82', '\r', '\n', '\0'};
    for (int round = 0; round < 400; ++round) {
        // Every other round: lone LFs only, as in a file with LF breaks, fed in pieces large
        // enough for the block-wise expansion, with LFs side by side and at the blocks' edges.
        const bool lfText = round % 2 == 1;
        std::string file(1 + random() % (lfText ? 700 : 300), 'a');
        // Otherwise mostly text with CR LF, sometimes a lone break or a NUL.
        for (auto& c : file)
            c = lfText ? (random() % 5 ? 'a' : '\n') : random() % 4 ? 'a' : alphabet[random() % 5];
        ByteBuffer out;
        LineBreakNormalizer normalizer;
        for (std::size_t at = 0; at < file.size();) {
            const std::size_t n =
                std::min<std::size_t>(file.size() - at, 1 + random() % (lfText ? 400 : 40));
            normalizer.Feed(std::string_view(file).substr(at, n), out);
            at += n;
        }
        normalizer.Finish(out);
        ASSERT_EQ(out.View(), NormalizeByteByByte(file)) << "round " << round;
        const DocumentText indexed(out.View());
        const LineStarts lineStarts = normalizer.TakeLineStarts();
        ASSERT_EQ(static_cast<LineIndex>(lineStarts.size()), indexed.LineCount())
            << "round " << round;
        for (std::size_t line = 0; line < lineStarts.size(); ++line)
            ASSERT_EQ(Position(lineStarts[line]), indexed.LineStart(static_cast<LineIndex>(line)))
                << "round " << round;
    }
}

class LoadTextFileTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        return folder.Write(name, bytes);
    }
    testing::TempFolder folder;
};

TEST_F(LoadTextFileTest, ReadsTheWholeFileWithBreaksMadeCrLf) {
    // Pieces of every kind: taken as they stand, a CR LF split between two pieces, lone breaks.
    std::string big;
    for (int i = 0; i < 400000; ++i) big += i % 1000 == 999 ? "lone\n" : "line of text\r\n";
    // Overwrites two bytes inside a line, so the CR is the last byte before 4 MiB and the LF the
    // first after it. The text has about 5.6 million bytes by now, so both indices exist.
    big[(4u << 20) - 1] = '\r';
    big[4u << 20] = '\n';
    big += "end";
    const DocumentText text = LoadTextFile(Write("a.txt", big));
    const DocumentText expected(NormalizeByteByByte(big));
    ASSERT_EQ(text.Bytes(), expected.Bytes());
    ASSERT_EQ(text.LineCount(), expected.LineCount());
    for (LineIndex line(0); line < text.LineCount(); line += 997)
        EXPECT_EQ(text.LineStart(line), expected.LineStart(line));
}

TEST_F(LoadTextFileTest, EmptyFileGivesAnEmptyText) {
    EXPECT_EQ(LoadTextFile(Write("empty.txt", "")).Length(), 0);
}

TEST_F(LoadTextFileTest, FailsNamingThePathWhenTheFileCannotBeOpened) {
    const std::string missing = testing::Join(folder.path, "missing.txt");
    try {
        LoadTextFile(missing);
        ADD_FAILURE() << "opened";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.what(), CannotOpenFileMessage(missing));
    }
}

}  // namespace
}  // namespace velmora
