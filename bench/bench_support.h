#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace velmora::bench {

// Services whose message pump never finds anything waiting, as the real one when the user
// does nothing: what a long operation costs by itself.
struct QuietPlatform : platform::Application, platform::Screen, platform::MessageBox, platform::Clipboard,
                       platform::Shell, platform::FileWatcher {
    // Like the toolkit's pump when nothing waits: it asks itself only every few thousand calls.
    bool CheckAndDispatch() override {
        SkipNextChecks(4095);
        return false;
    }
    void Terminate() override {}
    bool Terminating() const override { return false; }
    bool LookForExit() override { return false; }
    void SetTitle(const std::string& t) override { title = t; }
    std::string Title() const override { return title; }
    void DestroyMainWindowLater() override {}
    void SetCursor(int c) override { cursor = c; }
    int Cursor() const override { return cursor; }
    void ShowError(const std::string&, const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    void ShowMessage(const std::string&, const std::string&) override {}
    // The answer that a box asking for a text gets.
    std::optional<std::string> AskText(
        const std::string&, const std::string&,
        const std::function<std::string(const std::string&)>& refusal) override {
        if (!answer || !refusal(*answer).empty()) return std::nullopt;
        return answer;
    }
    std::optional<std::string> answer;
    void SetText(std::shared_ptr<const platform::TextSource>) override {}
    void OfferSelection(std::function<std::shared_ptr<const platform::TextSource>()>) override {}
    void OpenWithAssociatedApplication(const std::string&) override {}
    void StartProgram(const std::string&) override {}
    void WatchFile(const std::string&) override {}
    void WatchFolder(const std::string&) override {}
    void ReportAgainLater() override {}
    platform::Services Services() { return {*this, *this, *this, *this, *this, *this}; }
    std::string title;
    int cursor = 0;
};

inline double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Peak resident memory of this process so far, in bytes.
inline long long PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long long kb = 0;
            status >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

// Writes a document of about `bytes` bytes: lines of 3 to 14 words drawn from `words`, each
// ended by CR LF, and a blank line as every `blankLineEvery`-th line. Deterministic for a seed.
inline void WriteDocument(const std::string& path, long long bytes, const std::vector<std::string_view>& words,
                          int blankLineEvery, unsigned seed) {
    std::mt19937 random(seed);
    std::ofstream out(path, std::ios::binary);
    std::string buffer;
    long long written = 0;
    long long line = 0;
    while (written < bytes) {
        buffer.clear();
        while (buffer.size() < (1u << 20)) {
            if (line++ % blankLineEvery == blankLineEvery - 1) {
                buffer += "\r\n";
                continue;
            }
            const int count = 3 + static_cast<int>(random() % 12);
            for (int w = 0; w < count; ++w) buffer += words[random() % words.size()];
            buffer += "\r\n";
        }
        out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        written += static_cast<long long>(buffer.size());
    }
}

// Words of kana and kanji in Shift-JIS that the generated documents are made of.
inline std::vector<std::string_view> JapaneseWords() {
    return {
        "\x82\xB1\x82\xEA\x82\xCD",          // これは
        "\x93\xFA\x96\x7B\x8C\xEA",          // 日本語
        "\x82\xCC\x95\xB6\x8F\xCD",          // の文章
        "\x82\xC5\x82\xB7\x81\x42",          // です。
        "\x8A\xBF\x8E\x9A",                  // 漢字
        "\x83\x4A\x83\x5E\x83\x4A\x83\x69",  // カタカナ
    };
}

// A Shift-JIS document of mixed hiragana, kanji, katakana and ASCII lines, a blank line every
// five lines.
inline void WriteJapaneseDocument(const std::string& path, long long bytes, unsigned seed = 1) {
    std::vector<std::string_view> words = JapaneseWords();
    words.insert(words.end(), {"ASCII text ", "0123456789 ", "\xB6\xC0\xB6\xC5" /* ｶﾀｶﾅ */});
    WriteDocument(path, bytes, words, 5, seed);
}

// Writes about `bytes` bytes of Shift-JIS text: lines of hiragana, kanji, full-width katakana,
// punctuation and ASCII, a blank line between paragraphs, and, for EUC-JP, half-width
// katakana too (ISO-2022-JP has none).
inline void WriteShiftJisDocument(const std::string& path, long long bytes, bool halfWidthKatakana) {
    std::vector<std::string_view> words = JapaneseWords();
    words.insert(words.end(), {
                                  "\x81\x75\x95\xB6\x8E\x9A\x89\xBB\x82\xAF\x81\x76",  // 「文字化け」
                                  "ASCII text, ",
                                  "0123456789 ",
                              });
    if (halfWidthKatakana) words.push_back("\xB6\xC0\xB6\xC5");  // ｶﾀｶﾅ
    WriteDocument(path, bytes, words, 8, 7);
}

// The same text with LF line breaks.
inline void WriteWithoutCr(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::string piece(1 << 20, '\0');
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        std::string kept(piece.data(), static_cast<std::size_t>(in.gcount()));
        std::erase(kept, '\r');
        out.write(kept.data(), static_cast<std::streamsize>(kept.size()));
    }
}

// Seconds that a shell command takes (its output is thrown away).
inline double SecondsOfCommand(const std::string& command) {
    return SecondsOf([&] {
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    });
}

}  // namespace velmora::bench
