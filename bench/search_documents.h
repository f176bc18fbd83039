#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Generated Shift-JIS documents for the search benchmarks: Japanese-like filler and two words
// whose bytes occur nowhere else.
namespace velmora::bench {

// ベルモラ and ヴィクトル: their byte sequences occur nowhere in the filler.
inline const std::string kFrequentWord = "\x83\x78\x83\x8B\x83\x82\x83\x89";
inline const std::string kRareWord = "\x83\x94\x83\x42\x83\x4E\x83\x67\x83\x8B";
// 。 ends every line: more hits than the position table holds.
inline const std::string kLineEnd = "\x81\x42";

// Lines of Japanese-like text: random hiragana, kanji of the first level, katakana, full-width
// punctuation and now and then an ASCII word, each line ended by 。 and CR LF. The bytes spread
// as in real text. Katakana ベ, ヴ and ャ are left out and no kanji ends in 0x83, so the byte
// pairs 83 78 and 83 94 that begin the two words never occur.
class Filler {
public:
    explicit Filler(unsigned seed) : random_(seed) {
        for (auto& line : lines_) line = RandomLine();
    }
    void AppendLine(std::string& out) { out += lines_[random_() % lines_.size()]; }
    unsigned Next() { return static_cast<unsigned>(random_()); }

private:
    std::string RandomLine() {
        std::string line;
        const int characters = 15 + static_cast<int>(random_() % 40);
        for (int c = 0; c < characters; ++c) {
            const unsigned kind = random_() % 100;
            if (kind < 45) {  // hiragana
                line += '\x82';
                line += static_cast<char>(0x9F + random_() % 0x53);
            } else if (kind < 80) {  // kanji
                line += static_cast<char>(0x88 + random_() % 0x10);
                unsigned trail;
                do trail = 0x40 + random_() % 0xBD;
                while (trail == 0x7F || trail == 0x83);
                line += static_cast<char>(trail);
            } else if (kind < 90) {  // katakana
                unsigned trail;
                do trail = 0x40 + random_() % 0x57;
                while (trail == 0x7F || trail == 0x78 || trail == 0x83 || trail == 0x94);
                line += '\x83';
                line += static_cast<char>(trail);
            } else if (kind < 96) {  // 、 or 「」
                static const char* const kMarks[] = {"\x81\x41", "\x81\x75", "\x81\x76"};
                line += kMarks[random_() % 3];
            } else {
                static const char* const kAscii[] = {"OK ", "PC", "2024", "Velmora ", "CD-ROM"};
                line += kAscii[random_() % 5];
            }
        }
        return line + kLineEnd + "\r\n";
    }

    std::mt19937 random_;
    std::vector<std::string> lines_ = std::vector<std::string>(16384);
};

// A document of about `bytes` bytes with `hits` occurrences of the frequent word (or of `word`)
// spread evenly, each on a line of its own, and the rare word once in its last line; with
// `blankLineEvery`, a blank line after every so many lines, so that the text has headings.
inline void WriteSearchDocument(const std::string& path, long long bytes, long long hits,
                                int blankLineEvery = 0, const std::string& word = kFrequentWord) {
    Filler filler(1);
    std::ofstream out(path, std::ios::binary);
    std::string buffer;
    const long long spacing = bytes / hits;
    long long written = 0, placed = 0, nextHit = spacing / 2, lines = 0;
    while (written + static_cast<long long>(buffer.size()) < bytes - 200) {
        filler.AppendLine(buffer);
        if (blankLineEvery > 0 && ++lines % blankLineEvery == 0) buffer += "\r\n";
        if (placed < hits && written + static_cast<long long>(buffer.size()) >= nextHit) {
            buffer += word + kLineEnd + "\r\n";
            ++placed;
            nextHit += spacing;
        }
        if (buffer.size() >= (1u << 20)) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            written += static_cast<long long>(buffer.size());
            buffer.clear();
        }
    }
    while (placed++ < hits) buffer += word + kLineEnd + "\r\n";
    buffer += "\x8D\xC5\x8C\xE3\x82\xC9" + kRareWord + kLineEnd + "\r\n";  // 最後に
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

// `count` files of `bytes` bytes; every second one holds the frequent word once.
inline void WriteSearchFolder(const std::string& folder, int count, long long bytes) {
    std::filesystem::create_directories(folder);
    Filler filler(2);
    for (int i = 0; i < count; ++i) {
        std::string text;
        // The word lies wholly within the file's first `bytes` bytes.
        bool wordLeft = i % 2 == 0;
        const long long wordAt = filler.Next() % (bytes - 200);
        while (static_cast<long long>(text.size()) < bytes) {
            if (wordLeft && static_cast<long long>(text.size()) >= wordAt) {
                text += kFrequentWord;
                wordLeft = false;
            }
            filler.AppendLine(text);
        }
        char name[32];
        std::snprintf(name, sizeof name, "/file%04d.txt", i);
        std::ofstream(folder + name, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(bytes));
    }
}

}  // namespace velmora::bench
