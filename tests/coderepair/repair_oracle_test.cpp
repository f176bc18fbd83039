// The repairs against an independent converter, glibc's iconv. Its EUC-JP, ISO-2022-JP and
// SHIFT_JIS tables give each JIS X 0208 character the same code point (ICU's EUC-JP and
// Windows tables differ for a few, such as the wave dash), so going through Unicode with them
// pairs each character's forms exactly; for JIS X 0208 and half-width katakana the standard
// Shift-JIS bytes are those of code page 932.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/form1.h"
#include "coderepair/repair_test_support.h"
#include "coderepair/utf8_pass.h"
#include "support/fake_platform.h"
#include "support/iconv_converter.h"
#include "support/japanese_characters.h"
#include "support/temp_folder.h"

namespace velmora {
namespace {

using testing::RunEucPass;
using testing::RunJisPasses;
using testing::Character;
using testing::Iconv;
using testing::JapaneseCharacters;
using testing::Utf8ToEuc;
using testing::Utf8ToIso2022Jp3;
using testing::Utf8ToShiftJis;
using testing::RunUtf16Pass;
using testing::RunUtf8Pass;
using testing::ToHex;
using testing::Utf8Of;

Iconv& Utf8ToCp932() { return testing::Converter("CP932", "UTF-8"); }


TEST(RepairOracleTest, EveryJisX0208CharacterAndHalfWidthKatakanaRepairsToItsShiftJisBytes) {
    const auto& characters = JapaneseCharacters();
    ASSERT_EQ(characters.size(), 6879u + 63u);
    std::vector<std::string> wrong;
    for (const Character& c : characters) {
        // Alone (so also as the text's last character) and followed by a line break.
        const bool euc =
            RunEucPass(c.euc) == c.sjis && RunEucPass(c.euc + "\r\n") == c.sjis + "\r\n";
        const bool jis =
            RunJisPasses(c.jis) == c.sjis && RunJisPasses(c.jis + "\r\n") == c.sjis + "\r\n";
        if (!euc) wrong.push_back("EUC " + ToHex(c.euc) + " -> " + ToHex(RunEucPass(c.euc)));
        if (!jis) wrong.push_back("JIS " + ToHex(c.jis) + " -> " + ToHex(RunJisPasses(c.jis)));
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, first: " << wrong.front();
}

TEST(RepairOracleTest, EveryCharacterOfThePlaneRepairsFromUtf8AsGlibcWritesCodePage932) {
    // The private-use U+F86F too, which ICU's Windows table writes as the bytes of "№".
    std::vector<std::string> wrong;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // After another character, so that U+FEFF is no byte-order mark.
        const std::string utf8 = "A" + Utf8Of(c) + "\r\n";
        const std::string expected = "A" + Utf8ToCp932()(Utf8Of(c)).value_or("\x81\xAC") + "\r\n";
        if (RunUtf8Pass(utf8) != expected) wrong.push_back(ToHex(utf8) + " -> " + ToHex(RunUtf8Pass(utf8)));
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, first: " << wrong.front();
}

TEST(RepairOracleTest, EveryCharacterOfThePlaneRepairsFromUtf16AsGlibcWritesCodePage932) {
    // One text of every character, each after an A and before a break, in either byte order:
    // the mark goes, CR LF stays, and a lone LF becomes CR LF.
    std::string utf8;
    std::string expected;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        utf8 += "A" + Utf8Of(c) + (c % 2 == 0 ? "\r\n" : "\n");
        expected += "A" + Utf8ToCp932()(Utf8Of(c)).value_or("\x81\xAC") + "\r\n";
    }
    for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
        const std::string utf16 = Iconv(encoding, "UTF-8")("\uFEFF" + utf8).value();
        const auto order = std::string_view(encoding) == "UTF-16LE" ? coderepair::Utf16Order::kLittleEndian
                                                                     : coderepair::Utf16Order::kBigEndian;
        const std::string repaired = RunUtf16Pass(utf16, order);
        ASSERT_EQ(repaired.size(), expected.size()) << encoding;
        std::size_t first = 0;
        while (first < expected.size() && repaired[first] == expected[first]) ++first;
        EXPECT_TRUE(repaired == expected) << encoding << ", first difference at " << first << ": "
                                          << ToHex(expected.substr(first, 8)) << " expected, "
                                          << ToHex(repaired.substr(first, 8)) << " given";
    }
}

// A few thousand lines of ASCII, kana, kanji, symbols and half-width katakana, with blank
// lines between paragraphs; the last line has no line break and ends with a kanji.
std::string MixedDocument() {
    const auto& characters = JapaneseCharacters();
    const std::string_view ascii = "The quick brown fox, 0123456789 (a\\b~c) ";
    std::mt19937 random(20240613);
    std::string utf8;
    for (int line = 0; line < 4000; ++line) {
        if (line % 7 == 6) {
            utf8 += "\r\n";
            continue;
        }
        const int runs = 1 + static_cast<int>(random() % 6);
        for (int r = 0; r < runs; ++r) {
            if (random() % 3 == 0) {
                utf8 += ascii.substr(random() % 20, 1 + random() % 20);
                continue;
            }
            const int length = 1 + static_cast<int>(random() % 12);
            // Runs of one kind, as text has them: katakana runs come from the last 63 entries.
            const bool halfWidth = random() % 4 == 0;
            for (int i = 0; i < length; ++i) {
                const std::size_t pick = halfWidth ? characters.size() - 63 + random() % 63
                                                   : random() % (characters.size() - 63);
                utf8 += characters[pick].utf8;
            }
        }
        utf8 += "\r\n";
    }
    utf8 += "終";
    return utf8;
}

class MixedDocumentTest : public ::testing::Test {
protected:
    std::string Repaired(const std::string& shown, void (TForm1::*command)()) {
        form.RichEdit1.SetText(shown);
        fake.Dispatch([&] { (form.*command)(); });
        return form.RichEdit1.Text();
    }

    const std::string utf8 = MixedDocument();
    const std::string sjis = Utf8ToShiftJis()(utf8).value();
    velmora::testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
};

// The pump passes calls unasked between its looks at the queue, as the toolkit's does: the
// passes then run stretches without pump calls, which must convert the same.
constexpr long kCallsBetweenChecks[] = {0, 7, 100000};

TEST_F(MixedDocumentTest, EucJpRepairsToTheShiftJisDocument) {
    const std::string euc = Utf8ToEuc()(utf8).value();
    ASSERT_NE(euc, sjis);
    for (const long calls : kCallsBetweenChecks) {
        fake.app.callsBetweenChecks = calls;
        EXPECT_TRUE(Repaired(euc, &TForm1::EUC1Click) == sjis) << calls << " calls between checks";
    }
}

TEST_F(MixedDocumentTest, Utf8RepairsToTheShiftJisDocument) {
    // The document's UTF-8 comes from glibc's JIS-standard tables: its wave dash and the like
    // are the twins of code page 932's characters. A byte-order mark goes too.
    for (const long calls : kCallsBetweenChecks) {
        fake.app.callsBetweenChecks = calls;
        EXPECT_TRUE(Repaired("\xEF\xBB\xBF" + utf8, &TForm1::UTF1Click) == sjis) << calls << " calls between checks";
    }
}

TEST_F(MixedDocumentTest, Utf16FileRepairsToTheShiftJisDocument) {
    // The file is read again: it is shown, then its text converted from the bytes on disk, with
    // its mark or without, in either byte order, with CR LF or lone LF breaks.
    testing::TempFolder folder;
    std::string lf = utf8;
    for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
    const std::string files[] = {Iconv("UTF-16LE", "UTF-8")("\uFEFF" + utf8).value(),
                                 Iconv("UTF-16BE", "UTF-8")("\uFEFF" + lf).value(),
                                 Iconv("UTF-16LE", "UTF-8")(lf).value()};
    for (const std::string& bytes : files) {
        const std::string path = folder.Write("wide.txt", bytes);
        for (const long calls : kCallsBetweenChecks) {
            fake.app.callsBetweenChecks = calls;
            fake.Dispatch([&] { form.ShowFile(path); });
            fake.Dispatch([&] { form.UTF2Click(); });
            EXPECT_TRUE(form.RichEdit1.Text() == sjis) << calls << " calls between checks";
        }
    }
}

TEST_F(MixedDocumentTest, Iso2022JpRepairsToTheShiftJisDocument) {
    const std::string jis = Utf8ToIso2022Jp3()(utf8).value();
    ASSERT_NE(jis.find("\x1B(I"), std::string::npos);
    for (const long calls : kCallsBetweenChecks) {
        fake.app.callsBetweenChecks = calls;
        EXPECT_TRUE(Repaired(jis, &TForm1::JIS1Click) == sjis) << calls << " calls between checks";
    }
}

}  // namespace
}  // namespace velmora
